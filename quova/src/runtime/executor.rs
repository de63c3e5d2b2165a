use std::future::Future;
use std::pin::pin;
use std::sync::Arc;
use std::task::{Context, Poll, Wake, Waker};
use std::thread::{self, Thread};

use super::record::{self, Recorded};

/// A runtime made by [`Builder::build`](super::Builder::build).
#[derive(Debug)]
pub struct Runtime {
    config: Recorded,
}

impl Runtime {
    pub(super) fn new(config: Recorded) -> Runtime {
        Runtime { config }
    }

    /// Runs `future` to completion on the current thread.
    pub fn block_on<F: Future>(&self, future: F) -> F::Output {
        run(&self.config, future)
    }
}

/// A runtime made by [`Builder::build_local`](super::Builder::build_local).
#[derive(Debug)]
pub struct LocalRuntime {
    config: Recorded,
}

impl LocalRuntime {
    pub(super) fn new(config: Recorded) -> LocalRuntime {
        LocalRuntime { config }
    }

    /// Runs `future` to completion on the current thread.
    pub fn block_on<F: Future>(&self, future: F) -> F::Output {
        run(&self.config, future)
    }
}

/// Wakes the thread that is blocked on the future.
struct ThreadWaker(Thread);

impl Wake for ThreadWaker {
    fn wake(self: Arc<Self>) {
        self.0.unpark();
    }

    fn wake_by_ref(self: &Arc<Self>) {
        self.0.unpark();
    }
}

fn run<F: Future>(config: &Recorded, future: F) -> F::Output {
    let _entered = record::enter(config.clone());
    let waker = Waker::from(Arc::new(ThreadWaker(thread::current())));
    let mut context = Context::from_waker(&waker);
    let mut future = pin!(future);
    loop {
        match future.as_mut().poll(&mut context) {
            Poll::Ready(output) => return output,
            // A spurious return from `park` only polls once more.
            Poll::Pending => thread::park(),
        }
    }
}
