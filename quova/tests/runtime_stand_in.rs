//! The stand-in runtime itself: what it records, and that `block_on` and
//! `pin!` behave as the generated code expects.

use std::future::Future;
use std::pin::Pin;
use std::sync::{Arc, Mutex};
use std::task::{Context, Poll, Waker};
use std::thread;
use std::time::Duration;

use quova::runtime::{recorded, Builder, LocalOptions, Recorded, RecordedFlavor, UnhandledPanic};

#[test]
fn records_the_builder_calls_while_blocking_only() {
    let runtime = Builder::new_current_thread()
        .start_paused(true)
        .unhandled_panic(UnhandledPanic::ShutdownRuntime)
        .enable_all()
        .build_local(LocalOptions::default())
        .expect("a local runtime");
    let inside = runtime.block_on(async { recorded() });
    assert_eq!(
        inside,
        Recorded {
            flavor: RecordedFlavor::CurrentThread,
            worker_threads: None,
            start_paused: Some(true),
            unhandled_panic: Some(UnhandledPanic::ShutdownRuntime),
            enable_all: true,
            built_local: true,
        }
    );
    let outside = std::panic::catch_unwind(recorded);
    assert!(outside.is_err(), "no runtime is running any more");
}

#[cfg(feature = "rt-multi-thread")]
#[test]
fn multi_thread_builder_records_its_workers() {
    let runtime = Builder::new_multi_thread()
        .worker_threads(3)
        .build()
        .unwrap();
    let inside = runtime.block_on(async { recorded() });
    assert_eq!(inside.flavor, RecordedFlavor::MultiThread);
    assert_eq!(inside.worker_threads, Some(3));
    assert!(!inside.enable_all && !inside.built_local);
}

/// Ready once another thread has set the flag and woken the task.
struct WokenFromElsewhere {
    state: Arc<Mutex<(bool, Option<Waker>)>>,
}

impl Future for WokenFromElsewhere {
    type Output = &'static str;

    fn poll(self: Pin<&mut Self>, cx: &mut Context<'_>) -> Poll<Self::Output> {
        let mut state = self.state.lock().unwrap();
        if state.0 {
            return Poll::Ready("woken");
        }
        state.1 = Some(cx.waker().clone());
        Poll::Pending
    }
}

#[test]
fn block_on_sleeps_until_woken() {
    let state = Arc::new(Mutex::new((false, None::<Waker>)));
    let waker_side = Arc::clone(&state);
    let wake = thread::spawn(move || {
        thread::sleep(Duration::from_millis(20));
        let mut state = waker_side.lock().unwrap();
        state.0 = true;
        if let Some(waker) = state.1.take() {
            waker.wake();
        }
    });
    let runtime = Builder::new_current_thread().build().unwrap();
    assert_eq!(runtime.block_on(WokenFromElsewhere { state }), "woken");
    wake.join().unwrap();
}

#[test]
fn pin_shadows_each_local_with_a_pinned_reference() {
    let first = async { 1 };
    let second = async { 2 };
    quova::pin!(first, second);
    let first: Pin<&mut dyn Future<Output = i32>> = first;
    let runtime = Builder::new_current_thread().build().unwrap();
    assert_eq!(runtime.block_on(first) + runtime.block_on(second), 3);
}
