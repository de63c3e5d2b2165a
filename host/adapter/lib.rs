//! Procedural macros of the quova asynchronous runtime.
//!
//! Use them through the runtime crate: `#[quova::main]`, `#[quova::test]` and
//! `quova::select!`. The runtime crate re-exports the variant of each entry
//! attribute that fits its enabled features.
//!
//! The logic of every macro lives in a C++ core that is linked into this
//! library; this crate only hands the compiler's tokens to it and back.

mod compiler_queries;
mod decode;
mod expand;
mod ffi;
#[cfg(test)]
mod lower_case_tests;
mod session;

use proc_macro::TokenStream;

use ffi::Entry;

/// Marks an `async fn` as the program's entry point: the function becomes an
/// ordinary one that builds a quova runtime and blocks on its body.
///
/// The generated code names the runtime crate `quova` unless the `crate`
/// setting says otherwise. Errors in the settings are reported at the
/// offending tokens, as compile errors.
///
/// # Settings
///
/// Written as a comma-separated list, each at most once:
///
/// - `flavor = "multi_thread"` (the default for this macro),
///   `flavor = "current_thread"`, or `flavor = "local"` (a current-thread
///   runtime built as a local runtime; only with `--cfg quova_unstable`).
/// - `worker_threads = N`: the number of worker threads, at least 1; only for
///   the `multi_thread` flavor. Without it the runtime chooses.
/// - `start_paused = true | false`: start the runtime's clock paused; only for
///   the `current_thread` and `local` flavors.
/// - `unhandled_panic = "ignore" | "shutdown_runtime"`: what a panic in a
///   spawned task does; only for the `current_thread` and `local` flavors.
/// - `crate = "path"`: the path under which the runtime crate is reachable, for
///   code that renames or re-exports it, such as `crate = "::my_crate::rt"`.
///
/// A function named `main` takes no arguments.
///
/// # Examples
///
/// ```rust
/// #[quova::main]
/// async fn main() {
///     println!("Hello world");
/// }
/// ```
///
/// expands to roughly
///
/// ```rust,ignore
/// fn main() {
///     let body = async {
///         println!("Hello world");
///     };
///     return quova::runtime::Builder::new_multi_thread()
///         .enable_all()
///         .build()
///         .expect("Failed building the Runtime")
///         .block_on(body);
/// }
/// ```
///
/// With settings:
///
/// ```rust
/// #[quova::main(flavor = "multi_thread", worker_threads = 4)]
/// async fn main() {}
///
/// #[quova::main(flavor = "current_thread", start_paused = true)]
/// async fn main() {}
/// ```
#[proc_macro_attribute]
pub fn main(args: TokenStream, item: TokenStream) -> TokenStream {
    expand::expand(Entry::Main, Some(args), item)
}

/// [`main`] for builds without the multi-thread runtime.
///
/// The runtime crate re-exports it as `main` when its `rt` feature is on and
/// `rt-multi-thread` is off. It takes the same settings as [`main`], but the
/// `multi_thread` flavor, and with it the default flavor, is refused: write
/// `#[quova::main(flavor = "current_thread")]`.
///
/// # Examples
///
/// ```rust
/// #[quova::main(flavor = "current_thread")]
/// async fn main() {
///     println!("Hello world");
/// }
/// ```
#[proc_macro_attribute]
pub fn main_rt(args: TokenStream, item: TokenStream) -> TokenStream {
    expand::expand(Entry::MainRt, Some(args), item)
}

/// Marks an `async fn` as a test: the function becomes an ordinary `#[test]`
/// function that builds a quova runtime and blocks on its body.
///
/// # Settings
///
/// The same as for [`main`], with one difference: the default flavor is
/// `current_thread`.
///
/// - `flavor = "current_thread"` (the default), `"multi_thread"` or `"local"`
///   (only with `--cfg quova_unstable`).
/// - `worker_threads = N`: only for the `multi_thread` flavor.
/// - `start_paused = true | false`: only for `current_thread` and `local`.
/// - `unhandled_panic = "ignore" | "shutdown_runtime"`: only for
///   `current_thread` and `local`.
/// - `crate = "path"`: the path of the runtime crate.
///
/// A function may not carry a second test attribute such as `#[test]`.
///
/// # Examples
///
/// ```rust
/// #[quova::test]
/// async fn adds() {
///     assert_eq!(2 + 2, 4);
/// }
///
/// #[quova::test(flavor = "multi_thread", worker_threads = 2)]
/// async fn on_two_workers() -> Result<(), String> {
///     Ok(())
/// }
/// ```
#[proc_macro_attribute]
pub fn test(args: TokenStream, item: TokenStream) -> TokenStream {
    expand::expand(Entry::Test, Some(args), item)
}

/// [`test`] for builds without the multi-thread runtime.
///
/// The runtime crate re-exports it as `test` when its `rt` feature is on and
/// `rt-multi-thread` is off. It takes the same settings as [`test`], but
/// refuses the `multi_thread` flavor.
///
/// # Examples
///
/// ```rust
/// #[quova::test(start_paused = true)]
/// async fn waits() {}
/// ```
#[proc_macro_attribute]
pub fn test_rt(args: TokenStream, item: TokenStream) -> TokenStream {
    expand::expand(Entry::TestRt, Some(args), item)
}

/// [`main`] for builds without any runtime: reports that the runtime crate's
/// `rt` or `rt-multi-thread` feature is required.
///
/// The runtime crate re-exports it as `main` when neither feature is on. The
/// annotated item is replaced by the compile error.
#[proc_macro_attribute]
pub fn main_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    expand::expand(Entry::MainFail, Some(args), item)
}

/// [`test`] for builds without any runtime: reports that the runtime crate's
/// `rt` or `rt-multi-thread` feature is required.
///
/// The runtime crate re-exports it as `test` when neither feature is on. The
/// annotated item is replaced by the compile error.
#[proc_macro_attribute]
pub fn test_fail(args: TokenStream, item: TokenStream) -> TokenStream {
    expand::expand(Entry::TestFail, Some(args), item)
}

/// Implementation detail of `quova::select!`, not public interface; it may
/// change at any time.
///
/// For a first group of n token trees, declares
/// `pub(super) enum Out<_0, ..., _{n-1}> { _0(_0), ..., Disabled, }` and
/// `pub(super) type Mask = u8 | u16 | u32 | u64;` (the smallest that holds n
/// bits). Panics with "unexpected macro input" when the input does not start
/// with a group, and with "up to 64 branches supported" beyond 64 trees.
#[doc(hidden)]
#[proc_macro]
pub fn select_priv_declare_output_enum(input: TokenStream) -> TokenStream {
    expand::expand(Entry::SelectDeclareOutputEnum, None, input)
}

/// Implementation detail of `quova::select!`, not public interface; it may
/// change at any time.
///
/// Gives back a branch pattern with its `ref` and `mut` binding modes
/// removed; input that is no single pattern comes back unchanged.
#[doc(hidden)]
#[proc_macro]
pub fn select_priv_clean_pattern(input: TokenStream) -> TokenStream {
    expand::expand(Entry::SelectCleanPattern, None, input)
}
