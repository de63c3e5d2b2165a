// Failures are values: a parse, conversion or validation step returns its result
// or a SyntaxError.
#pragma once

#include <utility>
#include <variant>

#include "syntax_error.h"

namespace qm {

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(SyntaxError error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool ok() const { return state_.index() == 0; }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }

  SyntaxError& error() & { return std::get<1>(state_); }
  const SyntaxError& error() const& { return std::get<1>(state_); }
  SyntaxError&& error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, SyntaxError> state_;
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
#define QM_CHECK_IMPL(tmp, expr) \
  do {                           \
    auto tmp = (expr);           \
    if (!tmp.ok()) return std::move(tmp).error(); \
  } while (false)
