//@ features: rt-multi-thread
// A second value for a setting is refused before the value is looked at, and
// before the settings are checked against the flavor.

#[quova::main(flavor = "current_thread", flavor = "no_such_flavor")]
async fn flavor_twice() {}

#[quova::main(worker_threads = 2, worker_threads = 0)]
async fn worker_threads_twice() {}

#[quova::main(start_paused = true, start_paused = 1)]
async fn start_paused_twice() {}

#[quova::main(crate = "quova", crate = "not a path")]
async fn crate_twice() {}

#[quova::main(unhandled_panic = "ignore", unhandled_panic = "ignore")]
async fn unhandled_panic_twice() {}

fn main() {
    flavor_twice();
    worker_threads_twice();
    start_paused_twice();
    crate_twice();
    unhandled_panic_twice();
}
