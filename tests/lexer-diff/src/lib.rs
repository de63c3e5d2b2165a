//! `lex_diff!("name" r#"snippet"# => { snippet })` compares the token trees
//! that the compiler made of the snippet with those the C++ lexer makes of the
//! same text, and expands to a `compile_error!` showing both when they differ.

use proc_macro::{Delimiter, Literal, Spacing, TokenStream, TokenTree};
use std::ffi::c_void;
use std::fmt::Write as _;

extern "C" {
    fn qm_lexer_describe(
        text: *const u8,
        len: usize,
        context: *mut c_void,
        sink: extern "C" fn(*mut c_void, *const u8, usize),
    );
}

extern "C" fn collect(context: *mut c_void, data: *const u8, len: usize) {
    // SAFETY: `context` is the `Vec<u8>` that `core_description` passes, and
    // `data` points at `len` bytes that live until this call returns.
    unsafe {
        let out = &mut *(context as *mut Vec<u8>);
        out.extend_from_slice(std::slice::from_raw_parts(data, len));
    }
}

fn core_description(text: &str) -> String {
    let mut out: Vec<u8> = Vec::new();
    // SAFETY: the text and the sink's context outlive the call.
    unsafe {
        qm_lexer_describe(
            text.as_ptr(),
            text.len(),
            &mut out as *mut Vec<u8> as *mut c_void,
            collect,
        );
    }
    String::from_utf8_lossy(&out).into_owned()
}

fn quoted(span: proc_macro::Span) -> String {
    format!(
        "«{}»",
        span.source_text()
            .unwrap_or_else(|| "<no source>".to_owned())
    )
}

fn delimiter_name(delimiter: Delimiter) -> &'static str {
    match delimiter {
        Delimiter::Parenthesis => "paren",
        Delimiter::Brace => "brace",
        Delimiter::Bracket => "bracket",
        Delimiter::None => "none",
    }
}

/// The compiler's token trees in the form `describe.cpp` writes.
fn compiler_description(tokens: TokenStream) -> String {
    let mut out = String::new();
    let mut stack = vec![tokens.into_iter()];
    while let Some(level) = stack.last_mut() {
        let Some(token) = level.next() else {
            stack.pop();
            continue;
        };
        let indent = "  ".repeat(stack.len() - 1);
        match token {
            TokenTree::Group(group) => {
                writeln!(
                    out,
                    "{indent}group {} {} {} {}",
                    delimiter_name(group.delimiter()),
                    quoted(group.span()),
                    quoted(group.span_open()),
                    quoted(group.span_close())
                )
                .unwrap();
                stack.push(group.stream().into_iter());
            }
            TokenTree::Ident(ident) => {
                writeln!(out, "{indent}ident {ident} {}", quoted(ident.span())).unwrap()
            }
            TokenTree::Punct(punct) => {
                let spacing = if punct.spacing() == Spacing::Joint {
                    "joint"
                } else {
                    "alone"
                };
                writeln!(
                    out,
                    "{indent}punct {} {spacing} {}",
                    punct.as_char(),
                    quoted(punct.span())
                )
                .unwrap();
            }
            TokenTree::Literal(literal) => {
                writeln!(out, "{indent}literal {literal} {}", quoted(literal.span())).unwrap()
            }
        }
    }
    out
}

/// The text inside a raw string literal `r#"..."#`.
fn raw_string_text(literal: &Literal) -> Option<String> {
    let text = literal.to_string();
    let rest = text.strip_prefix('r')?;
    let hashes = rest.chars().take_while(|&c| c == '#').count();
    let inner = rest.get(hashes..rest.len().checked_sub(hashes)?)?;
    Some(inner.strip_prefix('"')?.strip_suffix('"')?.to_owned())
}

fn compile_error(message: &str) -> TokenStream {
    format!("::core::compile_error!({message:?});")
        .parse()
        .unwrap()
}

#[proc_macro]
pub fn lex_diff(input: TokenStream) -> TokenStream {
    let trees: Vec<TokenTree> = input.into_iter().collect();
    let (name, text, tokens) = match trees.as_slice() {
        [TokenTree::Literal(name), TokenTree::Literal(text), TokenTree::Punct(eq), TokenTree::Punct(gt), TokenTree::Group(body)]
            if eq.as_char() == '='
                && gt.as_char() == '>'
                && body.delimiter() == Delimiter::Brace =>
        {
            match raw_string_text(text) {
                Some(text) => (name.to_string(), text, body.stream()),
                None => {
                    return compile_error("lex_diff!: the snippet must be a raw string literal")
                }
            }
        }
        _ => return compile_error("lex_diff!: expected `\"name\" r#\"snippet\"# => { snippet }`"),
    };
    let expected = compiler_description(tokens);
    let actual = core_description(&text);
    if expected == actual {
        TokenStream::new()
    } else {
        compile_error(&format!(
            "the lexer disagrees with the compiler on snippet {name}\n--- compiler:\n{expected}--- lexer:\n{actual}"
        ))
    }
}
