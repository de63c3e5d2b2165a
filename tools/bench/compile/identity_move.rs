//! `#[identity]`: walks every token tree of the item and returns the item
//! rebuilt, each group made anew around its rebuilt contents and every other
//! token moved back as the compiler handed it over. The floor that any
//! attribute macro which looks at every token pays.

extern crate proc_macro;

use proc_macro::{token_stream, Group, TokenStream, TokenTree};

struct Level {
    trees: token_stream::IntoIter,
    group: Option<Group>,
    built: Vec<TokenTree>,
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
            Some(tree) => top.built.push(tree),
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
