//! `#[quova::main]` with the multi-thread runtime available: each flavor and
//! option reaches the runtime builder, and the function keeps the signature
//! and attributes that were written.
//!
//! The attribute is put on functions other than `main` (the test harness owns
//! `main`); each becomes a synchronous function that a `#[test]` calls.

// The functions below are written the way users write them, not the way
// clippy would have them; one of them names the runtime by a rare letter.
#![allow(
    clippy::multiple_bound_locations,
    clippy::needless_lifetimes,
    clippy::let_and_return,
    uncommon_codepoints
)]
#![cfg(feature = "rt-multi-thread")]

mod common;

use common::plain;
use quova::runtime::{recorded, Recorded, RecordedFlavor, UnhandledPanic};

#[quova::main]
async fn default_settings() -> Recorded {
    recorded()
}

#[quova::main(flavor = "multi_thread")]
async fn multi_thread() -> Recorded {
    recorded()
}

#[quova::main(flavor = "multi_thread", worker_threads = 3)]
async fn multi_thread_with_workers() -> Recorded {
    recorded()
}

// The count is written in decimal whatever form the setting used.
#[quova::main(worker_threads = 0x10)]
async fn hex_worker_count() -> Recorded {
    recorded()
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

#[rustfmt::skip]
#[quova::main(unhandled_panic = "ignore", start_paused = false, flavor = "current_thread",)]
async fn options_in_any_order_with_trailing_comma() -> Recorded {
    recorded()
}

// Setting names are matched case-insensitively.
#[quova::main(Flavor = "current_thread", START_PAUSED = true)]
async fn upper_case_setting_names() -> Recorded {
    recorded()
}

#[test]
fn flavors_and_options_reach_the_builder() {
    use RecordedFlavor::{CurrentThread, MultiThread};
    let cases = [
        ("no settings", default_settings(), plain(MultiThread)),
        ("multi_thread", multi_thread(), plain(MultiThread)),
        (
            "multi_thread, worker_threads",
            multi_thread_with_workers(),
            Recorded {
                worker_threads: Some(3),
                ..plain(MultiThread)
            },
        ),
        (
            "hex worker count",
            hex_worker_count(),
            Recorded {
                worker_threads: Some(16),
                ..plain(MultiThread)
            },
        ),
        ("current_thread", current_thread(), plain(CurrentThread)),
        (
            "current_thread, start_paused, unhandled_panic",
            current_thread_with_options(),
            Recorded {
                start_paused: Some(true),
                unhandled_panic: Some(UnhandledPanic::ShutdownRuntime),
                ..plain(CurrentThread)
            },
        ),
        (
            "any order, trailing comma",
            options_in_any_order_with_trailing_comma(),
            Recorded {
                start_paused: Some(false),
                unhandled_panic: Some(UnhandledPanic::Ignore),
                ..plain(CurrentThread)
            },
        ),
        (
            "upper-case names",
            upper_case_setting_names(),
            Recorded {
                start_paused: Some(true),
                ..plain(CurrentThread)
            },
        ),
    ];
    for (case, got, want) in cases {
        assert_eq!(got, want, "{case}");
    }
}

// The runtime library named under other paths through `crate`.
mod renamed {
    use quova as other;
    use quova::runtime::{recorded, Recorded};

    pub mod nested {
        pub use quova as rt;
    }

    #[quova::main(crate = "other", flavor = "current_thread", unhandled_panic = "ignore")]
    pub async fn through_use_alias() -> Recorded {
        recorded()
    }

    #[quova::main(crate = "self::nested::rt", worker_threads = 2)]
    pub async fn through_module_path() -> Recorded {
        recorded()
    }

    #[quova::main(crate = "::quova")]
    pub async fn through_absolute_path() -> Recorded {
        recorded()
    }

    // A name the compiler takes for an identifier although Unicode 15 knew no
    // such letter (U+A7CB, new in Unicode 16).
    use quova as Ɤrt;

    #[quova::main(crate = "Ɤrt", flavor = "current_thread")]
    pub async fn through_a_name_beyond_ascii() -> Recorded {
        recorded()
    }
}

extern crate quova as extern_alias;

#[quova::main(crate = "extern_alias", flavor = "current_thread")]
async fn through_extern_crate_alias() -> Recorded {
    recorded()
}

#[test]
fn crate_setting_names_the_runtime_elsewhere() {
    use RecordedFlavor::{CurrentThread, MultiThread};
    assert_eq!(
        renamed::through_use_alias(),
        Recorded {
            unhandled_panic: Some(UnhandledPanic::Ignore),
            ..plain(CurrentThread)
        }
    );
    assert_eq!(
        renamed::through_module_path(),
        Recorded {
            worker_threads: Some(2),
            ..plain(MultiThread)
        }
    );
    assert_eq!(renamed::through_absolute_path(), plain(MultiThread));
    assert_eq!(renamed::through_a_name_beyond_ascii(), plain(CurrentThread));
    assert_eq!(through_extern_crate_alias(), plain(CurrentThread));
}

// Signatures as users write them.
mod signatures {
    use std::fmt::Display;

    /// Doc comments and other outer attributes stay on the function.
    #[inline]
    #[must_use]
    #[quova::main(flavor = "current_thread")]
    pub async fn describe<T, U: Clone>(value: T, extra: &U) -> String
    where
        T: Display + Send + 'static,
        U: std::fmt::Debug,
    {
        format!("{value}/{:?}", extra.clone())
    }

    #[quova::main(flavor = "current_thread")]
    pub(crate) async fn first_word<'a>(text: &'a str) -> &'a str {
        text.split(' ').next().unwrap_or(text)
    }

    #[quova::main]
    pub async fn sum(
        values: impl IntoIterator<Item = u32>,
        (a, b): (u32, u32),
        mut bonus: u32,
    ) -> u32 {
        bonus += a + b;
        values.into_iter().sum::<u32>() + bonus
    }

    #[quova::main(flavor = "current_thread")]
    pub async unsafe fn read_raw(ptr: *const u32) -> u32 {
        // SAFETY: the caller passes a pointer to a live `u32`.
        unsafe { *ptr }
    }

    // Functions named `main` away from the crate root: without parameters, and
    // with parameters under the raw name, which is not taken for `main`.
    pub mod entry {
        #[quova::main(flavor = "current_thread")]
        pub async fn main() -> u8 {
            7
        }

        pub mod raw {
            #[quova::main(flavor = "current_thread")]
            pub async fn r#main(x: u8) -> u8 {
                x + 1
            }
        }
    }

    pub struct Counter {
        pub start: u32,
    }

    impl Counter {
        #[quova::main(flavor = "current_thread")]
        pub async fn next(&self, step: u32) -> u32 {
            self.start + step
        }

        #[quova::main]
        pub async fn into_start(self) -> u32 {
            self.start
        }
    }
}

#[test]
fn signatures_are_kept() {
    assert_eq!(signatures::describe(5, &"x"), "5/\"x\"");
    assert_eq!(signatures::first_word("hello world"), "hello");
    assert_eq!(signatures::sum(vec![1, 2, 3], (4, 5), 10), 25);
    let value = 41u32;
    // SAFETY: the pointer comes from a live local.
    assert_eq!(unsafe { signatures::read_raw(&value) }, 41);
    assert_eq!(signatures::entry::main(), 7);
    assert_eq!(signatures::entry::raw::main(8), 9);

    let counter = signatures::Counter { start: 10 };
    assert_eq!(counter.next(5), 15);
    assert_eq!(counter.into_start(), 10);
}

// Lints that the attributes below must silence: if the inner attribute were
// dropped, or the outer one did not reach the rewritten function, the build
// would fail.
#[deny(unused_mut, unused_variables)]
mod body_forms {
    #[quova::main(flavor = "current_thread")]
    pub async fn inner_attribute() -> u32 {
        #![allow(unused_mut)]
        let mut x = 1;
        x
    }

    #[allow(unused_variables)]
    #[quova::main]
    pub async fn outer_allow(unused: u32) -> u32 {
        2
    }

    #[quova::main(flavor = "current_thread")]
    pub async fn early_return(n: u32) -> &'static str {
        if n == 0 {
            return "zero";
        }
        let doubled = async move { n * 2 }.await;
        if doubled > 10 {
            return "big";
        }
        "small"
    }

    #[quova::main(flavor = "current_thread")]
    pub async fn question_mark(text: &str) -> Result<u32, std::num::ParseIntError> {
        let n: u32 = text.parse()?;
        Ok(n * 2)
    }

    #[quova::main]
    pub async fn boxed_error(text: &str) -> Result<u32, Box<dyn std::error::Error>> {
        let n: u32 = text.trim().parse()?;
        if n == 13 {
            return Err("unlucky".into());
        }
        Ok(n)
    }

    #[quova::main]
    pub async fn empty_body() {}

    #[quova::main(flavor = "current_thread")]
    pub async fn block_as_last_statement() -> u32 {
        let a = 1;
        {
            a + 1
        }
    }

    #[quova::main(flavor = "current_thread")]
    pub async fn statements_only(out: &mut Vec<u32>) {
        out.push(1);
        out.push(2);
    }
}

#[test]
fn bodies_run_as_written() {
    assert_eq!(body_forms::inner_attribute(), 1);
    assert_eq!(body_forms::outer_allow(0), 2);
    assert_eq!(body_forms::early_return(0), "zero");
    assert_eq!(body_forms::early_return(6), "big");
    assert_eq!(body_forms::early_return(2), "small");
    assert_eq!(body_forms::question_mark("21"), Ok(42));
    assert!(body_forms::question_mark("x").is_err());
    assert_eq!(body_forms::boxed_error(" 5 ").unwrap(), 5);
    assert_eq!(
        body_forms::boxed_error("13").unwrap_err().to_string(),
        "unlucky"
    );
    assert!(body_forms::boxed_error("-").is_err());
    body_forms::empty_body();
    assert_eq!(body_forms::block_as_last_statement(), 2);
    let mut out = Vec::new();
    body_forms::statements_only(&mut out);
    assert_eq!(out, [1, 2]);
}

#[quova::main(flavor = "current_thread")]
async fn panics_inside() {
    panic!("boom from the body");
}

#[test]
#[should_panic(expected = "boom from the body")]
fn a_panic_in_the_body_reaches_the_caller() {
    panics_inside();
}
