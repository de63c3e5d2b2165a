//! One call into the core per expansion.

use proc_macro::TokenStream;

use crate::decode::decode;
use crate::ffi;
use crate::session::Session;

/// Frees the core's result however the decoding ends.
struct OwnedResult(*mut ffi::ExpandResult);

impl Drop for OwnedResult {
    fn drop(&mut self) {
        // SAFETY: the pointer came from `qm_expand` and is freed only here.
        unsafe { ffi::qm_free_result(self.0) }
    }
}

/// Runs one macro entry of the core. `args` is `None` for function-like macros.
pub fn expand(entry: ffi::Entry, args: Option<TokenStream>, input: TokenStream) -> TokenStream {
    let session = Session::new();
    let args = args.map(|args| session.encode(args));
    let input = session.encode(input);
    let args_stream = args
        .as_ref()
        .map_or(ffi::Stream::EMPTY, |level| level.as_stream());
    let input_stream = input.as_stream();
    let host = session.host();

    // SAFETY: every pointer handed over stays valid until the call returns:
    // `host` and `session` live on this frame, the levels are not touched.
    let result = unsafe { ffi::qm_expand(entry as u32, &host, &args_stream, &input_stream) };
    if result.is_null() {
        panic!("internal error: the macro core returned no result");
    }
    let owned = OwnedResult(result);
    session.resume_callback_panic();

    // SAFETY: a non-null result stays valid until `owned` frees it.
    let result = unsafe { &*owned.0 };
    match result.status {
        ffi::STATUS_TOKENS => decode(&session, &result.stream),
        ffi::STATUS_PANIC => {
            // SAFETY: the message is `message_len` bytes owned by the result.
            let bytes = unsafe { message_bytes(result) };
            let message = String::from_utf8_lossy(bytes).into_owned();
            drop(owned);
            panic!("{}", message);
        }
        status => panic!("internal error: the macro core returned unknown status {status}"),
    }
}

unsafe fn message_bytes(result: &ffi::ExpandResult) -> &[u8] {
    if result.message.is_null() || result.message_len == 0 {
        return &[];
    }
    // SAFETY: the caller guarantees the message buffer.
    unsafe { std::slice::from_raw_parts(result.message, result.message_len) }
}
