//! What the core asks of the compiler's side: the standard library's
//! lower-casing and which words are identifiers. The core keeps no Unicode
//! tables, so both answers are those of the toolchain that built this crate.
//! Neither callback lets a panic cross into C++.

use std::os::raw::{c_int, c_void};
use std::panic::{self, AssertUnwindSafe};

use proc_macro::{Ident, Span};

use crate::ffi;

/// A host with the compiler's answers filled in, and neither a context nor a
/// way to open groups: the caller adds those of its call.
pub fn host() -> ffi::Host {
    ffi::Host {
        context: std::ptr::null_mut(),
        open_group: None,
        lower_case: Some(lower_case),
        is_identifier: Some(is_identifier),
    }
}

/// Hands `str::to_lowercase` of the text to the core's sink.
extern "C" fn lower_case(
    _context: *mut c_void,
    text: *const u8,
    len: usize,
    sink: *mut c_void,
    write: Option<ffi::TextSinkFn>,
) -> c_int {
    let Some(write) = write else { return 1 };
    // SAFETY: the core passes `len` readable bytes at `text`.
    let Some(text) = (unsafe { utf8(text, len) }) else {
        return 1;
    };
    match panic::catch_unwind(|| text.to_lowercase()) {
        Ok(lower) => {
            // SAFETY: `sink` and `write` come together from the core, which
            // copies the bytes before `write` returns.
            unsafe { write(sink, lower.as_ptr(), lower.len()) };
            0
        }
        Err(_) => 1,
    }
}

/// Whether the compiler makes an identifier of the text: `Ident::new` and
/// `Ident::new_raw` panic on any other, and say nothing else.
extern "C" fn is_identifier(
    _context: *mut c_void,
    text: *const u8,
    len: usize,
    raw: c_int,
) -> c_int {
    // SAFETY: the core passes `len` readable bytes at `text`.
    let Some(text) = (unsafe { utf8(text, len) }) else {
        return 0;
    };
    let made = panic::catch_unwind(AssertUnwindSafe(|| {
        if raw != 0 {
            Ident::new_raw(text, Span::call_site())
        } else {
            Ident::new(text, Span::call_site())
        }
    }));
    c_int::from(made.is_ok())
}

/// The text at `data`, when it is UTF-8.
///
/// # Safety
///
/// `data` points at `len` readable bytes (or `len` is 0).
unsafe fn utf8<'a>(data: *const u8, len: usize) -> Option<&'a str> {
    if len == 0 {
        return Some("");
    }
    if data.is_null() {
        return None;
    }
    // SAFETY: guaranteed by the caller.
    std::str::from_utf8(unsafe { std::slice::from_raw_parts(data, len) }).ok()
}
