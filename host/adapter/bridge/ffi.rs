//! The C interface of the core, mirrored from `host/bridge.h`.

use std::mem::{align_of, offset_of, size_of};
use std::os::raw::{c_int, c_void};

pub const TOKEN_GROUP: u8 = 0;
pub const TOKEN_IDENT: u8 = 1;
pub const TOKEN_PUNCT: u8 = 2;
pub const TOKEN_LITERAL: u8 = 3;

pub const DELIM_PARENTHESIS: u8 = 0;
pub const DELIM_BRACE: u8 = 1;
pub const DELIM_BRACKET: u8 = 2;
pub const DELIM_NONE: u8 = 3;

pub const STATUS_TOKENS: u32 = 0;
pub const STATUS_PANIC: u32 = 1;

/// The macro entries of the core, by id.
#[derive(Clone, Copy)]
#[repr(u32)]
pub enum Entry {
    Main = 0,
    MainRt = 1,
    Test = 2,
    TestRt = 3,
    MainFail = 4,
    TestFail = 5,
    SelectDeclareOutputEnum = 6,
    SelectCleanPattern = 7,
}

#[repr(C)]
#[derive(Clone, Copy, Default)]
pub struct Record {
    pub kind: u8,
    pub detail: u8,
    pub reserved: u16,
    pub span: u32,
    pub span_open: u32,
    pub span_close: u32,
    pub handle: u32,
    pub text_offset: u32,
    pub text_len: u32,
    pub child_first: u32,
    pub child_count: u32,
}

#[repr(C)]
pub struct Stream {
    pub records: *const Record,
    pub count: usize,
    pub text: *const u8,
    pub text_len: usize,
}

impl Stream {
    pub const EMPTY: Stream = Stream {
        records: std::ptr::null(),
        count: 0,
        text: std::ptr::null(),
        text_len: 0,
    };
}

pub type OpenGroupFn = extern "C" fn(context: *mut c_void, handle: u32, out: *mut Stream) -> c_int;
pub type TextSinkFn = unsafe extern "C" fn(sink: *mut c_void, text: *const u8, len: usize);
pub type LowerCaseFn = extern "C" fn(
    context: *mut c_void,
    text: *const u8,
    len: usize,
    sink: *mut c_void,
    write: Option<TextSinkFn>,
) -> c_int;
pub type IsIdentifierFn =
    extern "C" fn(context: *mut c_void, text: *const u8, len: usize, raw: c_int) -> c_int;

#[repr(C)]
pub struct Host {
    pub context: *mut c_void,
    pub open_group: Option<OpenGroupFn>,
    pub lower_case: Option<LowerCaseFn>,
    pub is_identifier: Option<IsIdentifierFn>,
}

#[repr(C)]
pub struct ExpandResult {
    pub status: u32,
    pub stream: Stream,
    pub message: *const u8,
    pub message_len: usize,
}

extern "C" {
    pub fn qm_expand(
        entry: u32,
        host: *const Host,
        args: *const Stream,
        input: *const Stream,
    ) -> *mut ExpandResult;
    pub fn qm_free_result(result: *mut ExpandResult);
}

// The layout of `host/bridge.h`, pinned on both sides.
const WORD: usize = size_of::<usize>();
const _: () = {
    assert!(size_of::<Record>() == 36 && align_of::<Record>() == 4);
    assert!(offset_of!(Record, kind) == 0 && offset_of!(Record, detail) == 1);
    assert!(offset_of!(Record, reserved) == 2 && offset_of!(Record, span) == 4);
    assert!(offset_of!(Record, span_open) == 8 && offset_of!(Record, span_close) == 12);
    assert!(offset_of!(Record, handle) == 16 && offset_of!(Record, text_offset) == 20);
    assert!(offset_of!(Record, text_len) == 24 && offset_of!(Record, child_first) == 28);
    assert!(offset_of!(Record, child_count) == 32);
    assert!(size_of::<Stream>() == 4 * WORD);
    assert!(offset_of!(Stream, records) == 0 && offset_of!(Stream, count) == WORD);
    assert!(offset_of!(Stream, text) == 2 * WORD && offset_of!(Stream, text_len) == 3 * WORD);
    assert!(size_of::<Host>() == 4 * WORD);
    assert!(offset_of!(Host, context) == 0 && offset_of!(Host, open_group) == WORD);
    assert!(offset_of!(Host, lower_case) == 2 * WORD);
    assert!(offset_of!(Host, is_identifier) == 3 * WORD);
    assert!(size_of::<ExpandResult>() == 7 * WORD);
    assert!(offset_of!(ExpandResult, status) == 0 && offset_of!(ExpandResult, stream) == WORD);
    assert!(offset_of!(ExpandResult, message) == 5 * WORD);
    assert!(offset_of!(ExpandResult, message_len) == 6 * WORD);
};
