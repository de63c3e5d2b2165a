//@ features: rt-multi-thread
// A function without `async` gets that one error, whatever its settings say.

#[quova::main]
fn main() {
    start();
}

#[quova::main(foo(bar), flavor = 1, worker_threads = 0)]
fn start() {}
