//! The core's lower-casing against the standard library's, for every `char`:
//! each is the name of an unknown setting, which the core's message shows
//! lower-cased. The core lower-cases ASCII itself and asks for the rest
//! through the very callback the compiler's side serves, so a toolchain whose
//! Unicode moves on is followed, and a fault on either side shows here.

use std::os::raw::{c_int, c_void};

use quova_macros_bridge::compiler_queries;
use quova_macros_bridge::ffi;

/// One level of input in the bridge's form, every token with a handle.
#[derive(Default)]
struct Level {
    records: Vec<ffi::Record>,
    text: String,
}

impl Level {
    fn push(&mut self, kind: u8, text: &str) -> &mut Self {
        let handle = u32::try_from(self.records.len() + 1).unwrap();
        self.records.push(ffi::Record {
            kind,
            handle,
            text_offset: u32::try_from(self.text.len()).unwrap(),
            text_len: u32::try_from(text.len()).unwrap(),
            ..ffi::Record::default()
        });
        self.text.push_str(text);
        self
    }

    fn as_stream(&self) -> ffi::Stream {
        ffi::Stream {
            records: self.records.as_ptr(),
            count: self.records.len(),
            text: self.text.as_ptr(),
            text_len: self.text.len(),
        }
    }
}

/// Every group of the input is empty.
extern "C" fn open_empty_group(_: *mut c_void, _: u32, out: *mut ffi::Stream) -> c_int {
    // SAFETY: the core passes a stream of its own to fill.
    unsafe { out.write(ffi::Stream::EMPTY) };
    0
}

/// The message that `#[quova::main(<name> = 1)] async fn f() {}` reports, as
/// its string literal's value.
fn unknown_setting_message(item: &ffi::Stream, name: &str) -> String {
    let mut args = Level::default();
    args.push(ffi::TOKEN_IDENT, name)
        .push(ffi::TOKEN_PUNCT, "=")
        .push(ffi::TOKEN_LITERAL, "1");
    // Identifiers are asked of proc_macro, which works only inside a macro.
    let host = ffi::Host {
        open_group: Some(open_empty_group),
        is_identifier: None,
        ..compiler_queries::host()
    };
    // SAFETY: every stream and the host outlive the call; the result is freed
    // below, after its records are read.
    unsafe {
        let result = ffi::qm_expand(ffi::Entry::Main as u32, &host, &args.as_stream(), item);
        assert_eq!(
            (*result).status,
            ffi::STATUS_TOKENS,
            "the core panicked on {name:?}"
        );
        let stream = &(*result).stream;
        let records = std::slice::from_raw_parts(stream.records, stream.count);
        let text = std::slice::from_raw_parts(stream.text, stream.text_len);
        let literal = records
            .iter()
            .filter(|record| record.kind == ffi::TOKEN_LITERAL)
            .map(|record| {
                let start = record.text_offset as usize;
                std::str::from_utf8(&text[start..start + record.text_len as usize]).unwrap()
            })
            .find(|literal| literal.starts_with("\"Unknown attribute "))
            .expect("the unknown-setting error");
        let value = string_value(literal);
        ffi::qm_free_result(result);
        value
    }
}

/// The value of a string literal as the core writes them.
fn string_value(literal: &str) -> String {
    let body = &literal[1..literal.len() - 1];
    let mut value = String::new();
    let mut chars = body.chars();
    while let Some(c) = chars.next() {
        if c != '\\' {
            value.push(c);
            continue;
        }
        let escaped = match chars.next() {
            Some('n') => '\n',
            Some('r') => '\r',
            Some('t') => '\t',
            Some('0') => '\0',
            Some('x') => {
                let hex: String = chars.by_ref().take(2).collect();
                char::from(u8::from_str_radix(&hex, 16).unwrap())
            }
            Some('u') => {
                let hex: String = chars.by_ref().skip(1).take_while(|&c| c != '}').collect();
                char::from_u32(u32::from_str_radix(&hex, 16).unwrap()).unwrap()
            }
            Some(other) => other,
            None => panic!("a literal ends in a backslash: {literal}"),
        };
        value.push(escaped);
    }
    value
}

#[test]
fn lower_casing_is_the_standard_librarys_for_every_char() {
    let mut item = Level::default();
    item.push(ffi::TOKEN_IDENT, "async")
        .push(ffi::TOKEN_IDENT, "fn")
        .push(ffi::TOKEN_IDENT, "f")
        .push(ffi::TOKEN_GROUP, "")
        .push(ffi::TOKEN_GROUP, "");
    item.records[3].detail = ffi::DELIM_PARENTHESIS;
    item.records[4].detail = ffi::DELIM_BRACE;
    let item = item.as_stream();

    // Each ASCII character alone (the core's own lower-casing), then every
    // other `char` in names of a few dozen (an expansion per `char` would take
    // seconds), then words where a letter's lower case depends on its
    // neighbours (the final sigma) or one letter becomes two.
    let ascii = ('\0'..='\x7f').map(String::from);
    let others: Vec<char> = ('\u{80}'..=char::MAX).collect();
    let chunks = others
        .chunks(64)
        .map(|chunk| chunk.iter().collect::<String>());
    let words = [
        "ΌΣΟΣ",
        "ΣΑΣ ΣΑΣ",
        "AΣ'b",
        "A'Σ",
        "İSTANBUL",
        "ǅungla",
        "MIXED_Case1",
    ];
    for name in ascii
        .chain(chunks)
        .chain(words.iter().map(|word| word.to_string()))
    {
        let expected = format!(
            "Unknown attribute {} is specified; expected one of: `flavor`, `worker_threads`, \
             `start_paused`, `crate`, `unhandled_panic`",
            name.to_lowercase()
        );
        assert_eq!(unknown_setting_message(&item, &name), expected, "{name:?}");
    }
}
