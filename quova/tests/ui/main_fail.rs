//@ features: none
// Without a runtime feature `quova::main` only says that one is required; the
// function it was put on is gone.

#[quova::main]
async fn main() {}
