//! Procedural macros of the quova asynchronous runtime.
//!
//! Use them through the runtime crate: `#[quova::main]`, `#[quova::test]` and
//! `quova::select!`. The runtime crate re-exports the variant of each entry
//! attribute that fits its enabled features.
//!
//! The logic of every macro lives in a C++ core that is linked into this
//! library; this crate only hands the compiler's tokens to it and back.

#[cfg(test)]
mod lower_case_tests;

use proc_macro::TokenStream;
use quova_macros_bridge::{expand, Entry};

#[doc = include_str!("docs/main.md")]
#[proc_macro_attribute]
pub fn main(args: TokenStream, item: TokenStream) -> TokenStream {
    expand(Entry::Main, Some(args), item)
}

#[doc = include_str!("docs/main_rt.md")]
#[proc_macro_attribute]
pub fn main_rt(args: TokenStream, item: TokenStream) -> TokenStream {
    expand(Entry::MainRt, Some(args), item)
}

#[doc = include_str!("docs/test.md")]
#[proc_macro_attribute]
pub fn test(args: TokenStream, item: TokenStream) -> TokenStream {
    expand(Entry::Test, Some(args), item)
}

#[doc = include_str!("docs/test_rt.md")]
#[proc_macro_attribute]
pub fn test_rt(args: TokenStream, item: TokenStream) -> TokenStream {
    expand(Entry::TestRt, Some(args), item)
}

#[doc = include_str!("docs/main_fail.md")]
#[proc_macro_attribute]
pub fn main_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    expand(Entry::MainFail, Some(args), item)
}

#[doc = include_str!("docs/test_fail.md")]
#[proc_macro_attribute]
pub fn test_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    expand(Entry::TestFail, Some(args), item)
}

#[doc = include_str!("docs/select_priv_declare_output_enum.md")]
#[doc(hidden)]
#[proc_macro]
pub fn select_priv_declare_output_enum(input: TokenStream) -> TokenStream {
    expand(Entry::SelectDeclareOutputEnum, None, input)
}

#[doc = include_str!("docs/select_priv_clean_pattern.md")]
#[doc(hidden)]
#[proc_macro]
pub fn select_priv_clean_pattern(input: TokenStream) -> TokenStream {
    expand(Entry::SelectCleanPattern, None, input)
}
