//! `#[identity]`: walks every token tree of the item and returns the item with
//! every token made anew from its text and span, as a macro that builds its
//! output from strings does: identifiers from their text, literals parsed from
//! their text, punctuation from its character and spacing, groups around their
//! rebuilt contents.

extern crate proc_macro;

use proc_macro::{token_stream, Group, Ident, Literal, Punct, TokenStream, TokenTree};

struct Level {
    trees: token_stream::IntoIter,
    group: Option<Group>,
    built: Vec<TokenTree>,
}

fn remake(tree: TokenTree) -> TokenTree {
    match tree {
        TokenTree::Ident(ident) => {
            let text = ident.to_string();
            let made = match text.strip_prefix("r#") {
                Some(raw) => Ident::new_raw(raw, ident.span()),
                None => Ident::new(&text, ident.span()),
            };
            TokenTree::Ident(made)
        }
        TokenTree::Punct(punct) => {
            let mut made = Punct::new(punct.as_char(), punct.spacing());
            made.set_span(punct.span());
            TokenTree::Punct(made)
        }
        TokenTree::Literal(literal) => {
            let mut made: Literal = literal.to_string().parse().expect("a literal parses back");
            made.set_span(literal.span());
            TokenTree::Literal(made)
        }
        TokenTree::Group(group) => TokenTree::Group(group),
    }
}

#[proc_macro_attribute]
pub fn identity(_args: TokenStream, item: TokenStream) -> TokenStream {
    let mut stack = vec![Level {
        trees: item.into_iter(),
        group: None,
        built: Vec::new(),
    }];
    loop {
        let top = stack.last_mut().expect("the item's level is always there");
        match top.trees.next() {
            Some(TokenTree::Group(group)) => {
                let trees = group.stream().into_iter();
                stack.push(Level {
                    trees,
                    group: Some(group),
                    built: Vec::new(),
                });
            }
            Some(tree) => top.built.push(remake(tree)),
            None => {
                let level = stack.pop().expect("a level is open");
                let stream: TokenStream = level.built.into_iter().collect();
                let Some(old) = level.group else { return stream };
                let mut group = Group::new(old.delimiter(), stream);
                group.set_span(old.span());
                let parent = stack.last_mut().expect("a group has a parent level");
                parent.built.push(TokenTree::Group(group));
            }
        }
    }
}
