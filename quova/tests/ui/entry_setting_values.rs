//@ features: rt-multi-thread
// Values of the wrong kind, or that do not convert.

#[quova::main(worker_threads = 0)]
async fn zero_workers() {}

#[quova::main(flavor = "current_thread", start_paused = "true")]
async fn bool_as_string() {}

#[quova::main(worker_threads = "4")]
async fn integer_as_string() {}

#[quova::main(worker_threads = 18446744073709551616)]
async fn integer_too_large() {}

#[quova::main(flavor = 1)]
async fn flavor_as_integer() {}

#[quova::main(crate = 5)]
async fn path_as_integer() {}

#[quova::main(crate = "not a path")]
async fn path_that_does_not_parse() {}

fn main() {
    zero_workers();
    bool_as_string();
    integer_as_string();
    integer_too_large();
    flavor_as_integer();
    path_as_integer();
    path_that_does_not_parse();
}
