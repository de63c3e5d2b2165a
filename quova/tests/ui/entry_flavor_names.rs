//@ features: rt-multi-thread
// Flavor and panic-behaviour names that name nothing; the comparison is exact.

#[quova::main(flavor = "single_thread")]
async fn single_thread() {}

#[quova::main(flavor = "basic_scheduler")]
async fn basic_scheduler() {}

#[quova::main(flavor = "threaded_scheduler")]
async fn threaded_scheduler() {}

#[quova::main(flavor = "Multi_Thread")]
async fn no_such_flavor() {}

#[quova::main(flavor = "current_thread", unhandled_panic = "shutdown-runtime")]
async fn no_such_panic_behavior() {}

fn main() {
    single_thread();
    basic_scheduler();
    threaded_scheduler();
    no_such_flavor();
    no_such_panic_behavior();
}
