//@ features: rt
// Without the multi-thread runtime, the multi-thread flavor is refused at the
// attribute, whether it was written or implied.

#[quova::main]
async fn main() {
    written();
    implied_before_start_paused();
}

#[quova::main(flavor = "multi_thread")]
async fn written() {}

#[quova::main(start_paused = true)]
async fn implied_before_start_paused() {}

#[quova::test(flavor = "multi_thread")]
async fn written_in_a_test() {}
