//@ features: rt-multi-thread
// An item that is no function comes back unchanged; settings that are no
// comma-separated list are refused as written.

#[quova::main]
struct NotAFunction;

#[quova::main(flavor = "current_thread" worker_threads = 2)]
async fn missing_comma() {}

fn main() {
    let _ = NotAFunction;
    missing_comma();
}
