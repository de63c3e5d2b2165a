//! The C interface of the core, mirrored from `host/bridge.h`.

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

#[repr(C)]
pub struct Host {
    pub context: *mut c_void,
    pub open_group: Option<OpenGroupFn>,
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
