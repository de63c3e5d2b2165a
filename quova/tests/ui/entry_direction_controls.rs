// A value holding a direction control reaches the message escaped, so the
// compiler reports the one error and nothing about the message's own text.

#[quova::main(flavor = "\u{202e}x")]
async fn flavor() {}

#[quova::main(crate = "a\u{2066}b")]
async fn crate_path() {}

fn main() {
    flavor();
    crate_path();
}
