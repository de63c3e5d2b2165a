//! Builds the output `TokenStream` from the core's records. The records hold
//! every level with children after their parents, so walking them backwards
//! finishes every group's children before the group itself, without recursion.

use proc_macro::{Delimiter, Group, Ident, Literal, Punct, Spacing, Span, TokenStream, TokenTree};

use crate::ffi;
use crate::session::Session;

pub fn decode(session: &Session, stream: &ffi::Stream) -> TokenStream {
    // SAFETY: the core keeps the result's buffers alive until it is freed,
    // which happens only after decoding.
    let records = unsafe { raw_slice(stream.records, stream.count, "records") };
    let text = unsafe { raw_slice(stream.text, stream.text_len, "text") };
    let decoder = Decoder {
        session,
        records,
        text,
    };
    decoder.build()
}

unsafe fn raw_slice<'a, T>(data: *const T, len: usize, what: &str) -> &'a [T] {
    if len == 0 {
        return &[];
    }
    if data.is_null() {
        malformed(&format!("the {what} are missing"));
    }
    // SAFETY: the caller guarantees `len` valid elements at a non-null `data`.
    unsafe { std::slice::from_raw_parts(data, len) }
}

#[track_caller]
fn malformed(what: &str) -> ! {
    panic!("internal error: the macro core returned a malformed token stream: {what}")
}

struct Decoder<'a> {
    session: &'a Session,
    records: &'a [ffi::Record],
    text: &'a [u8],
}

impl Decoder<'_> {
    fn build(&self) -> TokenStream {
        let count = self.records.len();
        let top = self
            .records
            .iter()
            .filter(|r| r.kind == ffi::TOKEN_GROUP && r.handle == 0 && r.child_count > 0)
            .map(|r| r.child_first as usize)
            .min()
            .unwrap_or(count);
        if top > count {
            malformed("a group's children lie outside the records");
        }
        let mut built: Vec<Option<TokenTree>> = Vec::new();
        built.resize_with(count, || None);
        for index in (0..count).rev() {
            let tree = self.tree(index, top, &mut built);
            built[index] = Some(tree);
        }
        let output: TokenStream = built[..top].iter_mut().filter_map(Option::take).collect();
        if let Some(orphan) = built[top..].iter().position(Option::is_some) {
            malformed(&format!("record {} belongs to no group", top + orphan));
        }
        output
    }

    fn tree(&self, index: usize, top: usize, built: &mut [Option<TokenTree>]) -> TokenTree {
        let record = &self.records[index];
        if record.handle != 0 {
            return self.session.token(record.handle).unwrap_or_else(|| {
                malformed(&format!(
                    "record {index} refers to unknown handle {}",
                    record.handle
                ))
            });
        }
        let span = self.span(index, record.span);
        match record.kind {
            ffi::TOKEN_GROUP => {
                let first = record.child_first as usize;
                let end = first.saturating_add(record.child_count as usize);
                if record.child_count > 0 && (first <= index || first < top || end > built.len()) {
                    malformed(&format!(
                        "the children of group record {index} are out of place"
                    ));
                }
                let children: TokenStream = (first..end)
                    .map(|child| {
                        built[child].take().unwrap_or_else(|| {
                            malformed(&format!("record {child} is the child of two groups"))
                        })
                    })
                    .collect();
                let mut group = Group::new(self.delimiter(index, record.detail), children);
                group.set_span(span);
                TokenTree::Group(group)
            }
            ffi::TOKEN_IDENT => {
                let text = self.text(index, record);
                let ident = if record.detail != 0 {
                    Ident::new_raw(text, span)
                } else {
                    Ident::new(text, span)
                };
                TokenTree::Ident(ident)
            }
            ffi::TOKEN_PUNCT => {
                let text = self.text(index, record);
                let mut chars = text.chars();
                let ch = match (chars.next(), chars.next()) {
                    (Some(ch), None) if is_punct_char(ch) => ch,
                    _ => malformed(&format!("record {index} is no punctuation character")),
                };
                let spacing = if record.detail != 0 {
                    Spacing::Joint
                } else {
                    Spacing::Alone
                };
                let mut punct = Punct::new(ch, spacing);
                punct.set_span(span);
                TokenTree::Punct(punct)
            }
            ffi::TOKEN_LITERAL => {
                let text = self.text(index, record);
                let mut literal = text.parse::<Literal>().unwrap_or_else(|_| {
                    malformed(&format!("record {index} is no literal: {text}"))
                });
                literal.set_span(span);
                TokenTree::Literal(literal)
            }
            kind => malformed(&format!("record {index} has unknown kind {kind}")),
        }
    }

    fn span(&self, index: usize, span: u32) -> Span {
        self.session.span(span).unwrap_or_else(|| {
            malformed(&format!(
                "record {index} has span index {span} out of range"
            ))
        })
    }

    fn text(&self, index: usize, record: &ffi::Record) -> &str {
        let start = record.text_offset as usize;
        let bytes = start
            .checked_add(record.text_len as usize)
            .and_then(|end| self.text.get(start..end))
            .unwrap_or_else(|| malformed(&format!("record {index} has its text out of range")));
        std::str::from_utf8(bytes)
            .unwrap_or_else(|_| malformed(&format!("record {index} has text that is not UTF-8")))
    }

    fn delimiter(&self, index: usize, detail: u8) -> Delimiter {
        match detail {
            ffi::DELIM_PARENTHESIS => Delimiter::Parenthesis,
            ffi::DELIM_BRACE => Delimiter::Brace,
            ffi::DELIM_BRACKET => Delimiter::Bracket,
            ffi::DELIM_NONE => Delimiter::None,
            _ => malformed(&format!(
                "group record {index} has unknown delimiter {detail}"
            )),
        }
    }
}

fn is_punct_char(ch: char) -> bool {
    "=<>!~+-*/%^&|@.,;:#$?'".contains(ch)
}
