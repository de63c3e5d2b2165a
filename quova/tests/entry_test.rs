//! `#[quova::test]` with the multi-thread runtime available: the functions
//! below are run by the test harness itself, and each checks from inside its
//! body which runtime it was started on.
#![cfg(feature = "rt-multi-thread")]

mod common;

use common::plain;
use quova::runtime::{recorded, Recorded, RecordedFlavor, UnhandledPanic};

#[quova::test]
async fn no_settings_builds_the_current_thread_runtime() {
    assert_eq!(recorded(), plain(RecordedFlavor::CurrentThread));
}

#[quova::test(flavor = "multi_thread")]
async fn multi_thread_flavor() {
    assert_eq!(recorded(), plain(RecordedFlavor::MultiThread));
}

#[quova::test(flavor = "multi_thread", worker_threads = 1)]
async fn multi_thread_with_one_worker() {
    assert_eq!(
        recorded(),
        Recorded {
            worker_threads: Some(1),
            ..plain(RecordedFlavor::MultiThread)
        }
    );
}

#[quova::test(start_paused = true)]
async fn start_paused() {
    assert_eq!(
        recorded(),
        Recorded {
            start_paused: Some(true),
            ..plain(RecordedFlavor::CurrentThread)
        }
    );
}

#[quova::test(flavor = "current_thread", start_paused = false)]
async fn start_paused_false_is_still_passed_on() {
    assert_eq!(
        recorded(),
        Recorded {
            start_paused: Some(false),
            ..plain(RecordedFlavor::CurrentThread)
        }
    );
}

#[quova::test(unhandled_panic = "shutdown_runtime")]
async fn unhandled_panic_shutdown_runtime() {
    assert_eq!(
        recorded(),
        Recorded {
            unhandled_panic: Some(UnhandledPanic::ShutdownRuntime),
            ..plain(RecordedFlavor::CurrentThread)
        }
    );
}

#[quova::test(unhandled_panic = "ignore", start_paused = true)]
async fn unhandled_panic_ignore_with_start_paused() {
    assert_eq!(
        recorded(),
        Recorded {
            start_paused: Some(true),
            unhandled_panic: Some(UnhandledPanic::Ignore),
            ..plain(RecordedFlavor::CurrentThread)
        }
    );
}

// Results as test return types: the declared type is the future's output.
#[quova::test]
async fn returns_result_with_string_error() -> Result<(), String> {
    let n: u32 = "12".parse().map_err(|e| format!("{e}"))?;
    if n != 12 {
        return Err(format!("parsed {n}"));
    }
    Ok(())
}

#[quova::test(flavor = "multi_thread")]
async fn returns_boxed_error() -> Result<(), Box<dyn std::error::Error>> {
    let n: u32 = "7".parse()?;
    assert_eq!(n, 7);
    assert_eq!(recorded().flavor, RecordedFlavor::MultiThread);
    Ok(())
}

#[quova::test]
async fn awaits_inside_the_body() {
    async fn double(n: u32) -> u32 {
        n * 2
    }
    let four = double(2).await;
    let eight = async { double(four).await }.await;
    assert_eq!(eight, 8);
}

#[quova::test]
#[should_panic(expected = "failing on purpose")]
async fn should_panic_is_kept() {
    panic!("failing on purpose");
}

// If an inner attribute were lost, or an outer one did not reach the
// rewritten function, the lints denied here would fail the build.
#[deny(unused_mut, unused_variables)]
mod attributes {
    use quova::runtime::{recorded, RecordedFlavor};

    #[quova::test]
    async fn inner_attribute_applies() {
        #![allow(unused_mut)]
        let mut unchanged = 3;
        assert_eq!(unchanged, 3);
    }

    /// Doc comment on the test itself.
    #[allow(unused_variables)]
    #[quova::test(flavor = "multi_thread", worker_threads = 2)]
    async fn documented() {
        let unused = 0;
        assert_eq!(recorded().worker_threads, Some(2));
    }

    // Never run by default; it must still compile and pass when asked for.
    #[ignore = "only checks that `#[ignore]` is kept"]
    #[quova::test]
    async fn ignored() {
        assert_eq!(recorded().flavor, RecordedFlavor::CurrentThread);
    }
}

mod renamed {
    use quova as other;
    use quova::runtime::{recorded, RecordedFlavor, UnhandledPanic};

    // The pinning macro and the panic behaviour are reached through the alias too.
    #[quova::test(crate = "other", unhandled_panic = "ignore")]
    async fn through_use_alias() {
        let r = recorded();
        assert_eq!(r.flavor, RecordedFlavor::CurrentThread);
        assert_eq!(r.unhandled_panic, Some(UnhandledPanic::Ignore));
    }

    #[quova::test(crate = "::quova", flavor = "multi_thread")]
    async fn through_absolute_path() -> Result<(), String> {
        assert_eq!(recorded().flavor, RecordedFlavor::MultiThread);
        Ok(())
    }
}
