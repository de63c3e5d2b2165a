// Test sources and the spans that the lexer gives their tokens.
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/host/lexer.h"
#include "tests/host/test_host.h"

namespace qm::testing {

// Keeps test texts together with a table of byte ranges, so that a span is just an index into that
// table. Lexing appends the text, then one range for each span the lexer asks for; lookups go from
// the index to the range and from there to the text. Entry 0 is reserved for the call site, so it
// must exist before the first lex.
struct SourceMap::Impl {
  struct Range {
    std::size_t text = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
  };
  std::vector<std::string> texts;
  std::vector<Range> spans{Range{}};  // index 0: the call site

  const Range& range(SourceSpan span) const {
    if (span.index >= spans.size()) {
      throw std::out_of_range("span index " + std::to_string(span.index) +
                              " is not in the test's span table");
    }
    return spans[span.index];
  }
};

SourceMap::SourceMap() : impl_(std::make_unique<Impl>()) {}
// Defined here because destroying the `unique_ptr` needs the complete Impl. After a move the
// source holds no Impl and may only be destroyed or assigned to.
SourceMap::~SourceMap() = default;
SourceMap::SourceMap(SourceMap&&) noexcept = default;
SourceMap& SourceMap::operator=(SourceMap&&) noexcept = default;

TokenList SourceMap::lex(std::string_view text) {
  const std::size_t id = impl_->texts.size();
  impl_->texts.emplace_back(text);
  Impl& impl = *impl_;
  auto lexed = qm::lex(impl.texts.back(), [&impl, id](std::size_t begin, std::size_t end) {
    // Stores the text's index, not a pointer, as `texts` may reallocate when later sources are
    // added.
    impl.spans.push_back(Impl::Range{id, begin, end});
    return SourceSpan{static_cast<std::uint32_t>(impl.spans.size() - 1)};
  });
  if (!lexed.ok()) {
    const auto [begin, end] = span_range(lexed.error().messages().front().start);
    throw std::invalid_argument("test source does not lex: " + lexed.error().message() +
                                " (bytes " + std::to_string(begin) + ".." + std::to_string(end) +
                                " of `" + std::string(text) + "`)");
  }
  return std::move(lexed).value();
}

std::string SourceMap::span_text(SourceSpan span) const {
  // Must come before the lookup: entry 0 names text 0, which does not exist until something is
  // lexed.
  if (is_call_site(span)) return "<call site>";
  const Impl::Range& range = impl_->range(span);
  return impl_->texts[range.text].substr(range.begin, range.end - range.begin);
}

std::pair<std::size_t, std::size_t> SourceMap::span_range(SourceSpan span) const {
  const Impl::Range& range = impl_->range(span);
  return {range.begin, range.end};
}

}  // namespace qm::testing
