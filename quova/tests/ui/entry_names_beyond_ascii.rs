// Setting names beyond ASCII are lower-cased by the toolchain's own standard
// library: U+A7CB and U+A7DC have a lower case only since Unicode 16.
#![allow(uncommon_codepoints)]

#[quova::main(ꟋX = 1)]
async fn name_value() {}

#[quova::main(Ƛ)]
async fn bare_name() {}

fn main() {
    name_value();
    bare_name();
}
