//! The local runtime flavor, available only with `--cfg quova_unstable`.
#![cfg(all(quova_unstable, feature = "rt"))]

mod common;

use common::local_runtime;
use quova::runtime::{recorded, Recorded, UnhandledPanic};

#[quova::main(flavor = "local")]
async fn local() -> Recorded {
    recorded()
}

#[quova::main(
    flavor = "local",
    start_paused = true,
    unhandled_panic = "shutdown_runtime"
)]
async fn local_with_options() -> Recorded {
    recorded()
}

#[test]
fn main_builds_a_local_runtime() {
    assert_eq!(local(), local_runtime());
    assert_eq!(
        local_with_options(),
        Recorded {
            start_paused: Some(true),
            unhandled_panic: Some(UnhandledPanic::ShutdownRuntime),
            ..local_runtime()
        }
    );
}

#[quova::test(flavor = "local")]
async fn test_on_a_local_runtime() {
    assert_eq!(recorded(), local_runtime());
}

#[quova::test(flavor = "local", unhandled_panic = "ignore")]
async fn test_on_a_local_runtime_with_options() -> Result<(), String> {
    assert_eq!(
        recorded(),
        Recorded {
            unhandled_panic: Some(UnhandledPanic::Ignore),
            ..local_runtime()
        }
    );
    Ok(())
}
