//@ features: rt-multi-thread
// Settings that do not fit the flavor, written or implied.

#[quova::main(flavor = "current_thread", worker_threads = 2, start_paused = true)]
async fn workers_on_current_thread() {}

#[quova::main(flavor = "local", worker_threads = 2)]
async fn workers_on_local() {}

// The main family's implied flavor is `multi_thread`.
#[quova::main(start_paused = true)]
async fn start_paused_on_multi_thread() {}

#[quova::main(flavor = "multi_thread", unhandled_panic = "ignore")]
async fn unhandled_panic_on_multi_thread() {}

// Of two problems only the first is reported.
#[quova::main(flavor = "multi_thread", unhandled_panic = "ignore", start_paused = false)]
async fn both_on_multi_thread() {}

fn main() {
    workers_on_current_thread();
    workers_on_local();
    start_paused_on_multi_thread();
    unhandled_panic_on_multi_thread();
    both_on_multi_thread();
}
