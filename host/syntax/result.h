// Failures are values: a parse, conversion or validation step returns its result
// or a SyntaxError.
#pragma once

#include <new>
#include <type_traits>
#include <utility>

#include "syntax_error.h"

namespace qm {

// A tagged union rather than std::variant, whose machinery costs more to
// compile than everything else a Result does.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : ok_(true) { new (&value_) T(std::move(value)); }
  Result(SyntaxError error) : ok_(false) { new (&error_) SyntaxError(std::move(error)); }
  Result(Result&& other) noexcept(std::is_nothrow_move_constructible_v<T>) : ok_(other.ok_) {
    if (ok_) {
      new (&value_) T(std::move(other.value_));
    } else {
      new (&error_) SyntaxError(std::move(other.error_));
    }
  }
  Result(const Result&) = delete;
  Result& operator=(const Result&) = delete;
  Result& operator=(Result&&) = delete;
  ~Result() {
    if (ok_) {
      value_.~T();
    } else {
      error_.~SyntaxError();
    }
  }

  bool ok() const { return ok_; }

  T& value() & { return value_; }
  const T& value() const& { return value_; }
  T&& value() && { return std::move(value_); }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T& operator*() & { return value_; }

  SyntaxError& error() & { return error_; }
  const SyntaxError& error() const& { return error_; }
  SyntaxError&& error() && { return std::move(error_); }

 private:
  bool ok_;
  union {
    T value_;
    SyntaxError error_;
  };
};

// Success without a value.
struct Unit {};
using Status = Result<Unit>;
inline Status success() { return Status(Unit{}); }

}  // namespace qm

// `QM_TRY(auto x, expr);` binds the value of a Result or returns its error from
// the enclosing function (whose return type is built from a SyntaxError).
#define QM_CONCAT_INNER(a, b) a##b
#define QM_CONCAT(a, b) QM_CONCAT_INNER(a, b)
#define QM_TRY(decl, expr) QM_TRY_IMPL(QM_CONCAT(qm_try_, __LINE__), decl, expr)
#define QM_TRY_IMPL(tmp, decl, expr)            \
  auto tmp = (expr);                            \
  if (!tmp.ok()) return std::move(tmp).error(); \
  decl = std::move(tmp).value()
// `QM_CHECK(expr);` returns the error of a Status-like Result, if any.
#define QM_CHECK(expr) QM_CHECK_IMPL(QM_CONCAT(qm_check_, __LINE__), expr)
#define QM_CHECK_IMPL(tmp, expr)                  \
  do {                                            \
    auto tmp = (expr);                            \
    if (!tmp.ok()) return std::move(tmp).error(); \
  } while (false)
