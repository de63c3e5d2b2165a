//! How quova-macros hands the compiler's tokens to its C++ core and turns the
//! core's output back into tokens: one call into the core per expansion. The
//! core itself is linked into the proc-macro crate by its build script.

extern crate proc_macro;

pub mod compiler_queries;
mod decode;
mod expand;
pub mod ffi;
mod session;

pub use expand::expand;
pub use ffi::Entry;
