//@ features: rt-multi-thread
// The local flavor compiles only with `--cfg quova_unstable`.

#[quova::main(flavor = "local")]
async fn main() {}
