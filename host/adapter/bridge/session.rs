//! The state of one expansion call: the spans and input token trees handed to
//! the core, and the encoded levels it reads, all kept until the call returns.

use std::any::Any;
use std::cell::RefCell;
use std::os::raw::{c_int, c_void};
use std::panic::{self, AssertUnwindSafe};

use proc_macro::{Delimiter, Span, TokenStream, TokenTree};

use crate::compiler_queries;
use crate::ffi;

/// One level of token trees in the bridge's form.
pub struct Level {
    records: Vec<ffi::Record>,
    text: String,
}

impl Level {
    /// A view of this level; valid while the level is neither dropped nor changed.
    pub fn as_stream(&self) -> ffi::Stream {
        ffi::Stream {
            records: self.records.as_ptr(),
            count: self.records.len(),
            text: self.text.as_ptr(),
            text_len: self.text.len(),
        }
    }
}

pub struct Session {
    /// Span table; index 0 is the call site.
    spans: RefCell<Vec<Span>>,
    /// Input token trees; handle `h` is entry `h - 1`.
    tokens: RefCell<Vec<TokenTree>>,
    /// Levels handed out through `open_group`; their buffers stay in place.
    opened: RefCell<Vec<Level>>,
    /// A panic caught in `open_group`, raised again once the core has returned.
    callback_panic: RefCell<Option<Box<dyn Any + Send>>>,
}

impl Session {
    pub fn new() -> Session {
        Session {
            spans: RefCell::new(vec![Span::call_site()]),
            tokens: RefCell::new(Vec::new()),
            opened: RefCell::new(Vec::new()),
            callback_panic: RefCell::new(None),
        }
    }

    /// The top level of `stream`; its groups cross as handles.
    pub fn encode(&self, stream: TokenStream) -> Level {
        let mut level = Level {
            records: Vec::new(),
            text: String::new(),
        };
        for tree in stream {
            let mut record = ffi::Record::default();
            match &tree {
                TokenTree::Group(group) => {
                    record.kind = ffi::TOKEN_GROUP;
                    record.detail = delimiter_code(group.delimiter());
                    record.span = self.push_span(group.span());
                    record.span_open = self.push_span(group.span_open());
                    record.span_close = self.push_span(group.span_close());
                }
                TokenTree::Ident(ident) => {
                    let printed = ident.to_string();
                    let (raw, text) = match printed.strip_prefix("r#") {
                        Some(text) => (true, text),
                        None => (false, printed.as_str()),
                    };
                    record.kind = ffi::TOKEN_IDENT;
                    record.detail = u8::from(raw);
                    set_text(&mut record, &mut level.text, text);
                }
                TokenTree::Punct(punct) => {
                    record.kind = ffi::TOKEN_PUNCT;
                    record.detail = u8::from(punct.spacing() == proc_macro::Spacing::Joint);
                    let mut buffer = [0u8; 4];
                    set_text(
                        &mut record,
                        &mut level.text,
                        punct.as_char().encode_utf8(&mut buffer),
                    );
                }
                TokenTree::Literal(literal) => {
                    record.kind = ffi::TOKEN_LITERAL;
                    set_text(&mut record, &mut level.text, &literal.to_string());
                }
            }
            if record.kind != ffi::TOKEN_GROUP {
                record.span = self.push_span(tree.span());
                record.span_open = record.span;
                record.span_close = record.span;
            }
            record.handle = self.push_token(tree);
            level.records.push(record);
        }
        level
    }

    /// The span behind an index of the span table.
    pub fn span(&self, index: u32) -> Option<Span> {
        self.spans.borrow().get(index as usize).copied()
    }

    /// The input token tree behind a handle, as it came.
    pub fn token(&self, handle: u32) -> Option<TokenTree> {
        let index = (handle as usize).checked_sub(1)?;
        self.tokens.borrow().get(index).cloned()
    }

    /// The callbacks of this call; `open_group` receives the session.
    pub fn host(&self) -> ffi::Host {
        ffi::Host {
            context: self as *const Session as *mut c_void,
            open_group: Some(open_group),
            ..compiler_queries::host()
        }
    }

    /// Raises again a panic that the callback caught, if there was one.
    pub fn resume_callback_panic(&self) {
        if let Some(payload) = self.callback_panic.borrow_mut().take() {
            panic::resume_unwind(payload);
        }
    }

    fn open(&self, handle: u32) -> Option<ffi::Stream> {
        let contents = match self.token(handle)? {
            TokenTree::Group(group) => group.stream(),
            _ => return None,
        };
        let level = self.encode(contents);
        let stream = level.as_stream();
        self.opened.borrow_mut().push(level);
        Some(stream)
    }

    fn push_span(&self, span: Span) -> u32 {
        let mut spans = self.spans.borrow_mut();
        let index = table_index(spans.len(), "spans");
        spans.push(span);
        index
    }

    fn push_token(&self, tree: TokenTree) -> u32 {
        let mut tokens = self.tokens.borrow_mut();
        let handle = table_index(tokens.len() + 1, "tokens");
        tokens.push(tree);
        handle
    }
}

fn table_index(len: usize, what: &str) -> u32 {
    u32::try_from(len).unwrap_or_else(|_| panic!("the macro input has too many {what}"))
}

fn set_text(record: &mut ffi::Record, arena: &mut String, text: &str) {
    record.text_offset = table_index(arena.len(), "characters");
    record.text_len = table_index(text.len(), "characters");
    arena.push_str(text);
    table_index(arena.len(), "characters");
}

fn delimiter_code(delimiter: Delimiter) -> u8 {
    match delimiter {
        Delimiter::Parenthesis => ffi::DELIM_PARENTHESIS,
        Delimiter::Brace => ffi::DELIM_BRACE,
        Delimiter::Bracket => ffi::DELIM_BRACKET,
        Delimiter::None => ffi::DELIM_NONE,
    }
}

/// Hands the core the top level of one input group. A panic never crosses
/// into C++: it is kept and raised again after the core has returned.
extern "C" fn open_group(context: *mut c_void, handle: u32, out: *mut ffi::Stream) -> c_int {
    if context.is_null() || out.is_null() {
        return 1;
    }
    // SAFETY: `context` is the `Session` that `host()` handed out, alive for
    // the whole expansion call, during which the core alone calls back.
    let session = unsafe { &*(context as *const Session) };
    match panic::catch_unwind(AssertUnwindSafe(|| session.open(handle))) {
        Ok(Some(stream)) => {
            // SAFETY: `out` is non-null and points at a stream the core owns.
            unsafe { out.write(stream) };
            0
        }
        Ok(None) => 1,
        Err(payload) => {
            if let Ok(mut slot) = session.callback_panic.try_borrow_mut() {
                slot.get_or_insert(payload);
            }
            1
        }
    }
}
