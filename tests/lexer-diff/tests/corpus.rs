//! Every snippet of corpus.txt, lexed by the compiler and by the C++ lexer;
//! a disagreement fails the build of this test with both descriptions.

include!(concat!(env!("OUT_DIR"), "/cases.rs"));

#[test]
fn corpus_lexes_as_the_compiler_lexes_it() {}
