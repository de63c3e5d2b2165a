#!/usr/bin/env bash
# The build script against the settings a user can give it, in a target
# directory of its own: a change of CXX rebuilds the core with the new
# compiler, a build with nothing changed does not run the build script again
# while a change of CC does, even with CXX set,
# one job compiles the core as a single unit, CC stands in for an unset CXX,
# -flto still makes a library that rustc loads, and settings that cannot make
# one fail with a message that names the cause.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
unset CC CXX CFLAGS CXXFLAGS AR

target=target/build-settings
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "compiler settings: $*" >&2; exit 1; }

# Compilers that log their calls and hand them on to the real one.
for name in first second single third-g++; do
  printf '#!/bin/sh\necho "$*" >> "%s/%s.log"\nexec c++ "$@"\n' "$work" "$name" > "$work/$name"
  chmod +x "$work/$name"
done
compiles() { grep -c -e ' -c ' "$work/$1.log" 2>/dev/null || true; }
build() { cargo build -p quova-macros --offline --target-dir "$target" 2> "$work/stderr"; }

CXX="$work/first" build || { cat "$work/stderr"; fail "the build with the first compiler failed"; }
[[ "$(compiles first)" -gt 0 ]] || fail "the first compiler compiled nothing"
CXX="$work/second" build || { cat "$work/stderr"; fail "the build with the second compiler failed"; }
second="$(compiles second)"
[[ "$second" -gt 0 ]] || fail "a change of CXX did not rebuild the core with the new compiler"
CXX="$work/second" build
[[ "$(compiles second)" -eq "$second" ]] || fail "a build with nothing changed compiled the core again"
# CC is watched even while CXX is set: Cargo can only rerun for what was read.
CXX="$work/second" CC=cc build || { cat "$work/stderr"; fail "the build with CC set beside CXX failed"; }
[[ "$(compiles second)" -gt "$second" ]] || fail "a change of CC beside a set CXX did not run the build script again"

# One job: every source in one unit, where names local to two files would clash.
CXX="$work/single" cargo build -j1 -p quova-macros --offline --target-dir "$target" 2> "$work/stderr" \
  || { cat "$work/stderr"; fail "the build with one job failed"; }
[[ "$(compiles single)" -eq 1 ]] || fail "a build with one job compiled $(compiles single) units, not one"

# The C++ driver beside CC; rustc loads the library and expands one of its macros.
CC="$work/third-gcc" CXXFLAGS=-flto build || { cat "$work/stderr"; fail "CXXFLAGS=-flto failed"; }
[[ "$(compiles third-g++)" -gt 0 ]] || fail "with CXX unset, the C++ driver beside CC compiled nothing"
echo 'mod m { quova_macros::select_priv_declare_output_enum!((_ _)); } const _: m::Mask = 0u8;' \
  > "$work/uses_macro.rs"
rustc --edition 2021 --crate-type lib --emit=metadata --out-dir "$work" \
  --extern "quova_macros=$target/debug/libquova_macros.so" "$work/uses_macro.rs" \
  || fail "rustc could not use the macro library built with CXXFLAGS=-flto"

# Settings that cannot make a library, and what the message must say.
while IFS='|' read -r settings expected; do
  if env $settings cargo build -p quova-macros --offline --target-dir "$target" 2> "$work/stderr"; then
    fail "$settings: the build succeeded"
  fi
  grep -qF -- "$expected" "$work/stderr" || { cat "$work/stderr"; fail "$settings: no message saying: $expected"; }
done <<'CASES'
CXX=/nonexistent/c++|could not run the C++ compiler `/nonexistent/c++`
CXXFLAGS=-std=c++17|compiles a C++ older than C++20
CXXFLAGS=-fsanitize=address|remove `-fsanitize=address` from CXXFLAGS
CASES
echo "compiler settings: all passed"
