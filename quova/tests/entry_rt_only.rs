//! `#[quova::main]` and `#[quova::test]` when the runtime is built without the
//! multi-thread runtime: the current-thread flavor works as usual.
#![cfg(all(feature = "rt", not(feature = "rt-multi-thread")))]

mod common;

use quova::runtime::{recorded, Recorded, RecordedFlavor, UnhandledPanic};

/// The record of a current-thread runtime built without option calls.
fn plain() -> Recorded {
    common::plain(RecordedFlavor::CurrentThread)
}

#[quova::main(flavor = "current_thread")]
async fn current_thread() -> Recorded {
    recorded()
}

#[quova::main(
    flavor = "current_thread",
    start_paused = true,
    unhandled_panic = "shutdown_runtime"
)]
async fn current_thread_with_options() -> Recorded {
    recorded()
}

#[quova::main(flavor = "current_thread")]
async fn question_mark(text: &str) -> Result<u32, std::num::ParseIntError> {
    Ok(text.parse::<u32>()? + 1)
}

#[test]
fn main_with_the_current_thread_flavor() {
    assert_eq!(current_thread(), plain());
    assert_eq!(
        current_thread_with_options(),
        Recorded {
            start_paused: Some(true),
            unhandled_panic: Some(UnhandledPanic::ShutdownRuntime),
            ..plain()
        }
    );
    assert_eq!(question_mark("41"), Ok(42));
}

// The test family's default flavor needs no multi-thread runtime.
#[quova::test]
async fn test_without_settings() {
    assert_eq!(recorded(), plain());
}

#[quova::test(start_paused = true, unhandled_panic = "ignore")]
async fn test_with_current_thread_options() -> Result<(), String> {
    assert_eq!(
        recorded(),
        Recorded {
            start_paused: Some(true),
            unhandled_panic: Some(UnhandledPanic::Ignore),
            ..plain()
        }
    );
    Ok(())
}
