// Token trees as the macros see them: value types moved along one expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "owned.h"
#include "token_text.h"

namespace qm {

// A source position supplied by the compiler, as an index into the call's span
// table. Index 0 is the call site of the macro being expanded.
struct SourceSpan {
  std::uint32_t index = 0;
  static constexpr SourceSpan call_site() { return SourceSpan{}; }
  friend constexpr bool operator==(SourceSpan, SourceSpan) = default;
};

inline SourceSpan call_site_span() { return SourceSpan::call_site(); }

enum class GroupDelimiter : std::uint8_t { Parenthesis, Brace, Bracket, None };
enum class Spacing : std::uint8_t { Alone, Joint };

class TokenList;
struct GroupContents;

// Where the contents of an unopened input group come from. One per expansion
// call; it outlives every token of that call.
class GroupSource {
 public:
  virtual ~GroupSource() = default;
  virtual TokenList open_group(std::uint32_t handle) const = 0;
};

// Tokens that came from the compiler carry the handle they came with
// (`host_ref`, 0 for tokens the core made). A token that goes back with its
// handle reaches the compiler exactly as it came; any change drops the handle.
class IdentToken {
 public:
  IdentToken() = default;
  IdentToken(std::string_view text, bool raw, SourceSpan span, std::uint32_t host_ref = 0)
      : text_(text), raw_(raw), span_(span), host_ref_(host_ref) {}

  // The identifier without any `r#` prefix.
  std::string_view text() const { return text_.view(); }
  bool is_raw() const { return raw_; }
  // The printed text: `r#` followed by the text for a raw identifier.
  std::string printed() const { return raw_ ? "r#" + text_.str() : text_.str(); }
  // True when the printed text equals `word` (so `r#main` never equals "main").
  bool equals(std::string_view word) const { return !raw_ && text_ == word; }
  SourceSpan span() const { return span_; }
  void set_span(SourceSpan span) {
    span_ = span;
    host_ref_ = 0;
  }
  std::uint32_t host_ref() const { return host_ref_; }

 private:
  TokenText text_;
  bool raw_ = false;
  SourceSpan span_;
  std::uint32_t host_ref_ = 0;
};

class PunctToken {
 public:
  PunctToken() = default;
  PunctToken(char ch, Spacing spacing, SourceSpan span, std::uint32_t host_ref = 0)
      : ch_(ch), spacing_(spacing), span_(span), host_ref_(host_ref) {}

  char ch() const { return ch_; }
  Spacing spacing() const { return spacing_; }
  bool is_joint() const { return spacing_ == Spacing::Joint; }
  SourceSpan span() const { return span_; }
  void set_span(SourceSpan span) {
    span_ = span;
    host_ref_ = 0;
  }
  void set_spacing(Spacing spacing) {
    spacing_ = spacing;
    host_ref_ = 0;
  }
  std::uint32_t host_ref() const { return host_ref_; }

 private:
  char ch_ = '?';
  Spacing spacing_ = Spacing::Alone;
  SourceSpan span_;
  std::uint32_t host_ref_ = 0;
};

// A literal token as its source text (`"a\n"`, `4usize`, `b'x'`, `-1`).
class LiteralToken {
 public:
  LiteralToken() = default;
  LiteralToken(std::string_view text, SourceSpan span, std::uint32_t host_ref = 0)
      : text_(text), span_(span), host_ref_(host_ref) {}

  std::string_view text() const { return text_.view(); }
  SourceSpan span() const { return span_; }
  void set_span(SourceSpan span) {
    span_ = span;
    host_ref_ = 0;
  }
  std::uint32_t host_ref() const { return host_ref_; }

 private:
  TokenText text_;
  SourceSpan span_;
  std::uint32_t host_ref_ = 0;
};

// A counted reference to the contents of a group, shared by its copies. The
// tokens of an expansion never leave its thread, so the count is plain.
class ContentsRef {
 public:
  ContentsRef() = default;
  explicit ContentsRef(Owned<GroupContents> contents) noexcept;
  ContentsRef(const ContentsRef& other) noexcept;
  ContentsRef(ContentsRef&& other) noexcept : contents_(other.contents_) {
    other.contents_ = nullptr;
  }
  ContentsRef& operator=(const ContentsRef& other) noexcept;
  ContentsRef& operator=(ContentsRef&& other) noexcept;
  ~ContentsRef();

  GroupContents* get() const { return contents_; }
  // True when no other reference shares the contents.
  bool is_unique() const;

 private:
  void drop() noexcept;
  GroupContents* contents_ = nullptr;
};

class GroupToken {
 public:
  GroupToken();
  // A group made by the core: all three spans are `span`.
  GroupToken(GroupDelimiter delimiter, TokenList stream, SourceSpan span);
  // An input group whose contents stay unopened until first entered.
  GroupToken(GroupDelimiter delimiter, SourceSpan span, SourceSpan open, SourceSpan close,
             const GroupSource* source, std::uint32_t host_ref);
  // An input group whose contents are already known (the test host's lexer).
  GroupToken(GroupDelimiter delimiter, TokenList stream, SourceSpan span, SourceSpan open,
             SourceSpan close, std::uint32_t host_ref);

  GroupDelimiter delimiter() const { return delimiter_; }
  // The whole group, from its opening to its closing delimiter.
  SourceSpan span() const { return span_; }
  SourceSpan span_open() const { return open_; }
  SourceSpan span_close() const { return close_; }
  // The contents; an unopened input group is opened here, once for it and
  // every copy of it.
  const TokenList& stream() const;
  bool is_opened() const;
  // The contents, open to change, when this group alone holds them and they
  // are known; otherwise null (copies share them, or they are still unopened).
  TokenList* unshared_stream();
  // Replacing the contents or the span makes the group new (drops the handle).
  void set_stream(TokenList stream);
  void set_span(SourceSpan span);
  std::uint32_t host_ref() const { return host_ref_; }

 private:
  friend class TokenList;
  GroupDelimiter delimiter_ = GroupDelimiter::None;
  SourceSpan span_, open_, close_;
  std::uint32_t host_ref_ = 0;
  // Shared by copies, so that a group is opened at most once; none for a
  // group made empty.
  ContentsRef contents_;
};

// One token tree: a group, an identifier, a punctuation character or a
// literal. A tagged union: std::variant would do the same, but its machinery
// costs more to compile than everything else the tokens do.
class TokenItem {
 public:
  enum class Kind : std::uint8_t { Group, Ident, Punct, Literal };

  // An empty group with no delimiter.
  TokenItem() noexcept : kind_(Kind::Group), group_() {}
  TokenItem(GroupToken token) noexcept : kind_(Kind::Group), group_(std::move(token)) {}
  TokenItem(IdentToken token) noexcept : kind_(Kind::Ident), ident_(std::move(token)) {}
  TokenItem(PunctToken token) noexcept : kind_(Kind::Punct), punct_(token) {}
  TokenItem(LiteralToken token) noexcept : kind_(Kind::Literal), literal_(std::move(token)) {}
  // A token of kind T made in place from `args`.
  template <class T, class... Args>
  explicit TokenItem(std::in_place_type_t<T>, Args&&... args) : kind_(kind_of<T>()) {
    new (static_cast<void*>(&group_)) T(std::forward<Args>(args)...);
  }
  TokenItem(const TokenItem& other);
  TokenItem(TokenItem&& other) noexcept { construct_from(std::move(other)); }
  TokenItem& operator=(const TokenItem& other);
  TokenItem& operator=(TokenItem&& other) noexcept {
    if (this != &other) {
      destroy();
      construct_from(std::move(other));
    }
    return *this;
  }
  ~TokenItem() { destroy(); }

  Kind kind() const { return kind_; }
  // The token, or nullptr when it is of another kind.
  const GroupToken* group() const { return kind_ == Kind::Group ? &group_ : nullptr; }
  GroupToken* group() { return kind_ == Kind::Group ? &group_ : nullptr; }
  const IdentToken* ident() const { return kind_ == Kind::Ident ? &ident_ : nullptr; }
  const PunctToken* punct() const { return kind_ == Kind::Punct ? &punct_ : nullptr; }
  const LiteralToken* literal() const { return kind_ == Kind::Literal ? &literal_ : nullptr; }

 private:
  template <class T>
  static constexpr Kind kind_of() {
    if constexpr (std::is_same_v<T, GroupToken>) return Kind::Group;
    if constexpr (std::is_same_v<T, IdentToken>) return Kind::Ident;
    if constexpr (std::is_same_v<T, PunctToken>) return Kind::Punct;
    if constexpr (std::is_same_v<T, LiteralToken>) return Kind::Literal;
  }
  void construct_from(TokenItem&& other) noexcept;
  void destroy() noexcept;

  Kind kind_;
  union {
    GroupToken group_;
    IdentToken ident_;
    PunctToken punct_;
    LiteralToken literal_;
  };
};

inline TokenItem::TokenItem(const TokenItem& other) : kind_(other.kind_) {
  switch (kind_) {
    case Kind::Group: new (&group_) GroupToken(other.group_); break;
    case Kind::Ident: new (&ident_) IdentToken(other.ident_); break;
    case Kind::Punct: new (&punct_) PunctToken(other.punct_); break;
    case Kind::Literal: new (&literal_) LiteralToken(other.literal_); break;
  }
}

inline TokenItem& TokenItem::operator=(const TokenItem& other) {
  if (this != &other) {
    TokenItem copy(other);
    *this = std::move(copy);
  }
  return *this;
}

inline void TokenItem::construct_from(TokenItem&& other) noexcept {
  kind_ = other.kind_;
  switch (kind_) {
    case Kind::Group: new (&group_) GroupToken(std::move(other.group_)); break;
    case Kind::Ident: new (&ident_) IdentToken(std::move(other.ident_)); break;
    case Kind::Punct: new (&punct_) PunctToken(other.punct_); break;
    case Kind::Literal: new (&literal_) LiteralToken(std::move(other.literal_)); break;
  }
}

inline void TokenItem::destroy() noexcept {
  switch (kind_) {
    case Kind::Group: group_.~GroupToken(); break;
    case Kind::Ident: ident_.~IdentToken(); break;
    case Kind::Punct: break;
    case Kind::Literal: literal_.~LiteralToken(); break;
  }
}

// The span of one token tree (a group gives its whole span).
SourceSpan token_span(const TokenItem& token);

// Consecutive token trees of a list that outlives the run.
class TokenRun {
 public:
  TokenRun() = default;
  TokenRun(const TokenItem* first, std::size_t size) : first_(first), size_(size) {}

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  const TokenItem& operator[](std::size_t i) const { return first_[i]; }
  const TokenItem& front() const { return first_[0]; }
  const TokenItem& back() const { return first_[size_ - 1]; }
  const TokenItem* begin() const { return first_; }
  const TokenItem* end() const { return first_ + size_; }
  // The `size` trees from `start` on.
  TokenRun sub(std::size_t start, std::size_t size) const { return {first_ + start, size}; }

 private:
  const TokenItem* first_ = nullptr;
  std::size_t size_ = 0;
};

// An owned sequence of token trees. Copies share unchanged group contents, so a
// copy costs one step per top-level tree. Destruction is iterative, so nesting
// depth never reaches the stack.
class TokenList {
 public:
  TokenList() = default;
  TokenList(const TokenList&) = default;
  TokenList(TokenList&&) noexcept = default;
  TokenList& operator=(const TokenList&) = default;
  TokenList& operator=(TokenList&&) noexcept;
  ~TokenList() {
    // Many lists an expansion makes stay empty; they need no walk.
    if (!items_.empty()) release_nested();
  }

  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }
  const TokenItem& operator[](std::size_t i) const { return items_[i]; }
  TokenItem& operator[](std::size_t i) { return items_[i]; }
  const TokenItem& front() const { return items_.front(); }
  const TokenItem& back() const { return items_.back(); }
  TokenItem& back() { return items_.back(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }

  void push_back(TokenItem token) {
    make_room();
    items_.push_back(std::move(token));
  }
  // A token of kind T made from `args`, in its place.
  template <class T, class... Args>
  void emplace(Args&&... args) {
    make_room();
    items_.emplace_back(std::in_place_type<T>, std::forward<Args>(args)...);
  }
  void append(const TokenList& other) { append(TokenRun(other.items_.data(), other.size())); }
  void append(TokenRun trees);
  void append(TokenList&& other);
  void reserve(std::size_t n) { items_.reserve(n); }
  void clear();

  const std::vector<TokenItem>& items() const { return items_; }

 private:
  static constexpr std::size_t kFirstCapacity = 8;
  // A list made token by token starts with room for a few, which spares the
  // first growths of the many short lists an expansion builds.
  void make_room() {
    if (items_.capacity() == 0) items_.reserve(kFirstCapacity);
  }
  void release_nested();
  std::vector<TokenItem> items_;
};

inline TokenList new_token_list() { return TokenList{}; }
inline TokenList clone_token_list(const TokenList& list) { return list; }
inline void append_token_list(TokenList& to, const TokenList& from) { to.append(from); }
inline bool is_empty_token_list(const TokenList& list) { return list.empty(); }

// Accessors that return nullptr when the token is of another kind.
inline const GroupToken* as_group(const TokenItem& t) { return t.group(); }
inline GroupToken* as_group(TokenItem& t) { return t.group(); }
inline const IdentToken* as_ident(const TokenItem& t) { return t.ident(); }
inline const PunctToken* as_punct(const TokenItem& t) { return t.punct(); }
inline const LiteralToken* as_literal(const TokenItem& t) { return t.literal(); }

// A plain (not raw) identifier whose text is `word`.
inline bool is_word(const TokenItem& t, std::string_view word) {
  const auto* ident = as_ident(t);
  return ident != nullptr && ident->equals(word);
}
inline bool is_punct(const TokenItem& t, char ch) {
  const auto* punct = as_punct(t);
  return punct != nullptr && punct->ch() == ch;
}

}  // namespace qm
