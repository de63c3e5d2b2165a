//! `#[quova::main]` turns this `async fn main` into an ordinary `main` that
//! builds a multi-thread runtime and blocks on the body.

use std::future::Future;
use std::pin::Pin;
use std::task::{Context, Poll};

/// A future that is pending a given number of times before it is ready,
/// waking itself each time, so the runtime has to poll it again.
struct Countdown(u32);

impl Future for Countdown {
    type Output = &'static str;

    fn poll(mut self: Pin<&mut Self>, cx: &mut Context<'_>) -> Poll<Self::Output> {
        if self.0 == 0 {
            return Poll::Ready("lift-off");
        }
        println!("{}...", self.0);
        self.0 -= 1;
        cx.waker().wake_by_ref();
        Poll::Pending
    }
}

#[quova::main(worker_threads = 2)]
async fn main() {
    let runtime = quova::runtime::recorded();
    println!(
        "Hello from a {:?} runtime with {} worker threads",
        runtime.flavor,
        runtime.worker_threads.unwrap_or_default()
    );
    println!("{}", Countdown(3).await);
}
