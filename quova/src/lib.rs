//! A stand-in for the quova runtime, for the tests and examples of
//! `quova-macros`: the builder that the entry attributes call, a minimal
//! `block_on`, and a record of how the runtime was configured.
//!
//! There is no scheduler and no I/O. Features choose the entry attributes:
//! `rt-multi-thread` gives `main` and `test`, `rt` alone their variants without
//! the multi-thread flavor, and neither the variants that only report that a
//! runtime feature is required.

#[cfg(feature = "rt-multi-thread")]
pub use quova_macros::{main, test};

#[cfg(all(feature = "rt", not(feature = "rt-multi-thread")))]
pub use quova_macros::{main_rt as main, test_rt as test};

#[cfg(not(feature = "rt"))]
pub use quova_macros::{main_fail as main, test_fail as test};

#[doc(hidden)]
pub use quova_macros::{select_priv_clean_pattern, select_priv_declare_output_enum};

pub mod runtime;

/// Pins each named local in place: `quova::pin!(x);` shadows `x` with a
/// `Pin<&mut _>` to its value, which has been moved so it can no longer be
/// reached unpinned.
#[macro_export]
macro_rules! pin {
    ($($x:ident),* $(,)?) => {
        $(
            #[allow(unused_mut)]
            let mut $x = ::core::pin::pin!($x);
        )*
    };
}

// The examples of the macros' documentation, run as this crate's doctests
// (where `quova` is in scope) under the features they are written for.
#[cfg(doctest)]
mod macro_docs {
    #[cfg(feature = "rt-multi-thread")]
    #[doc = include_str!("../../host/adapter/docs/main.md")]
    struct Main;

    #[cfg(feature = "rt-multi-thread")]
    #[doc = include_str!("../../host/adapter/docs/test.md")]
    struct Test;

    #[cfg(feature = "rt")]
    #[doc = include_str!("../../host/adapter/docs/main_rt.md")]
    struct MainRt;

    #[cfg(feature = "rt")]
    #[doc = include_str!("../../host/adapter/docs/test_rt.md")]
    struct TestRt;
}
