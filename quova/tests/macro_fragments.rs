//! The entry attributes and the pattern cleaner under `macro_rules!`: every
//! fragment kind forwarded into each place that the macros read. The compiler
//! hands most fragments over in invisible groups (`$i:ident` and `$tt` arrive
//! plain, a whole `#[$m]` flattened), nested ones in nested groups. Each
//! forwarded function must compile and give what its hand-written twin gives;
//! for the settings, the same runtime record.
#![cfg(feature = "rt-multi-thread")]
// The twins are written the way users write them.
#![allow(clippy::let_and_return, clippy::needless_lifetimes)]

mod common;

use std::fmt::Display;

use common::plain;
use quova::runtime::{recorded, Recorded, RecordedFlavor, UnhandledPanic};

// Every part of a signature handed over as a fragment: visibility, ABI, name,
// generic parameters with a lifetime and a bound, parameters as pattern and
// type, the return type, a where clause with a lifetime predicate and a
// `for<$h>` bound, and the body as a block.
macro_rules! signature {
    (
        $v:vis, $abi:literal, $name:ident, $l:lifetime, $h:lifetime, $bound:path,
        $p:pat, $t:ty, $q:pat, $ret:ty, $body:block
    ) => {
        #[quova::main(flavor = "current_thread")]
        $v async extern $abi fn $name<$l, T: $bound + $l>($p: $t, $q: &$l T) -> $ret
        where
            $l: $l,
            for<$h> fn(&$h $t): Copy,
            $t: Clone,
        $body
    };
}

signature!(
    pub(crate), "Rust", forwarded_signature, 'a, 'h, Display,
    (a, b), (u32, u32), extra, String, { format!("{}{}", a + b, extra) }
);

#[quova::main(flavor = "current_thread")]
pub(crate) async extern "Rust" fn written_signature<'a, T: Display + 'a>(
    (a, b): (u32, u32),
    extra: &'a T,
) -> String
where
    'a: 'a,
    for<'h> fn(&'h (u32, u32)): Copy,
    (u32, u32): Clone,
{
    format!("{}{}", a + b, extra)
}

// The same with an empty visibility, a binding mode in the pattern, a
// reference type and a path bound.
signature!(
    , "Rust", forwarded_plain, 'b, 'i, std::fmt::Debug,
    mut n, &'b str, _, usize, { n = n.trim(); n.len() }
);

#[quova::main(flavor = "current_thread")]
async extern "Rust" fn written_plain<'b, T: std::fmt::Debug + 'b>(mut n: &'b str, _: &'b T) -> usize
where
    'b: 'b,
    for<'i> fn(&'i &'b str): Copy,
    &'b str: Clone,
{
    n = n.trim();
    n.len()
}

// A higher-ranked function pointer type and a lifetime in a reference, both
// from fragments, inside the parameter list and the return type.
macro_rules! higher_ranked {
    ($name:ident, $l:lifetime, $t:ty) => {
        #[quova::main(flavor = "current_thread")]
        async fn $name(pick: for<$l> fn(&$l $t, &$l $t) -> &$l $t, x: $t, y: $t) -> $t {
            *pick(&x, &y)
        }
    };
}

higher_ranked!(forwarded_higher_ranked, 'x, u32);

#[quova::main(flavor = "current_thread")]
async fn written_higher_ranked(
    pick: for<'x> fn(&'x u32, &'x u32) -> &'x u32,
    x: u32,
    y: u32,
) -> u32 {
    *pick(&x, &y)
}

fn larger<'x>(x: &'x u32, y: &'x u32) -> &'x u32 {
    x.max(y)
}

// The body's statements as `$s:stmt`s and its tail as `$e:expr`; an `$e`
// forwarded once more arrives in a group inside a group.
macro_rules! statements {
    ($name:ident, $acc:ident, [$($s:stmt);*], $e:expr) => {
        #[quova::main(flavor = "current_thread")]
        async fn $name(mut $acc: u32) -> u32 {
            $($s)*
            let tripled = $e * 3;
            tripled
        }
    };
}

macro_rules! statements_again {
    ($name:ident, $acc:ident, [$($s:stmt);*], $e:expr) => {
        statements!($name, $acc, [$($s);*], $e * 2);
    };
}

statements!(
    forwarded_statements,
    total,
    [total += 2; total *= 5],
    total + 1
);
statements_again!(forwarded_twice, total, [total += 2], total + 1);

#[quova::main(flavor = "current_thread")]
async fn written_statements(mut total: u32) -> u32 {
    total += 2;
    total *= 5;
    (total + 1) * 3
}

#[quova::main(flavor = "current_thread")]
async fn written_twice(mut total: u32) -> u32 {
    total += 2;
    ((total + 1) * 2) * 3
}

#[test]
fn forwarded_signatures_and_bodies_run_as_written() {
    assert_eq!(
        forwarded_signature((1, 2), &"x"),
        written_signature((1, 2), &"x")
    );
    assert_eq!(forwarded_plain(" four ", &()), written_plain(" four ", &()));
    let cases = [
        (
            "for<$l> and $t",
            forwarded_higher_ranked(larger, 3, 8),
            written_higher_ranked(larger, 3, 8),
        ),
        (
            "$s:stmt and $e:expr",
            forwarded_statements(1),
            written_statements(1),
        ),
        ("$e forwarded twice", forwarded_twice(1), written_twice(1)),
    ];
    for (case, forwarded, written) in cases {
        assert_eq!(forwarded, written, "{case}");
    }
}

// Attributes forwarded as `$m:meta`, outside the function and inside its body:
// if either were lost, the denied lints would fail the build.
#[deny(unused_mut)]
mod attributes {
    macro_rules! attributes {
        ($name:ident, $outer:meta, $inner:meta) => {
            #[$outer]
            #[quova::main(flavor = "current_thread")]
            pub async fn $name() -> u32 {
                #![$inner]
                let mut x = 1;
                x
            }
        };
    }

    attributes!(forwarded, must_use, allow(unused_mut));

    #[must_use]
    #[quova::main(flavor = "current_thread")]
    pub async fn written() -> u32 {
        #![allow(unused_mut)]
        let mut x = 1;
        x
    }
}

#[test]
fn forwarded_attributes_stay_on_the_function() {
    assert_eq!(attributes::forwarded(), attributes::written());
}

// Items as `$i:item`: the whole annotated function, and an item in its body.
macro_rules! whole_item {
    ($i:item) => {
        #[quova::main(flavor = "current_thread")]
        $i
    };
}

macro_rules! body_item {
    ($name:ident, $i:item) => {
        #[quova::main(flavor = "current_thread")]
        async fn $name() -> u32 {
            $i
            helper() + 1
        }
    };
}

whole_item!(
    async fn forwarded_item() -> u32 {
        41
    }
);
body_item!(
    forwarded_body_item,
    fn helper() -> u32 {
        41
    }
);

#[quova::main(flavor = "current_thread")]
async fn written_item() -> u32 {
    41
}

#[quova::main(flavor = "current_thread")]
async fn written_body_item() -> u32 {
    fn helper() -> u32 {
        41
    }
    helper() + 1
}

#[test]
fn forwarded_items_read_as_written() {
    assert_eq!(forwarded_item(), written_item());
    assert_eq!(forwarded_body_item(), written_body_item());
}

// Settings handed over whole as `$m:meta`, once and twice forwarded, and
// settings whose name or value is a fragment.
macro_rules! whole_settings {
    ($name:ident, $($m:meta),*) => {
        #[quova::main($($m),*)]
        async fn $name() -> Recorded {
            recorded()
        }
    };
}

macro_rules! whole_settings_again {
    ($name:ident, $($m:meta),*) => {
        whole_settings!($name, $($m),*);
    };
}

macro_rules! setting_parts {
    ($name:ident, $n:path = $x:literal, $w:ident = $e:expr) => {
        #[quova::main($n = $x, $w = $e)]
        async fn $name() -> Recorded {
            recorded()
        }
    };
}

macro_rules! setting_values {
    ($name:ident, $flavor:literal, $paused:expr, $panic:expr, $krate:literal) => {
        #[quova::main(flavor = $flavor, start_paused = $paused, unhandled_panic = $panic, crate = $krate)]
        async fn $name() -> Recorded {
            recorded()
        }
    };
}

whole_settings!(meta_flavor, flavor = "current_thread");
whole_settings!(meta_two, flavor = "multi_thread", worker_threads = 2);
whole_settings_again!(meta_twice, flavor = "current_thread", start_paused = true);
setting_parts!(path_name, flavor = "multi_thread", worker_threads = 3);
setting_values!(values, "current_thread", true, "shutdown_runtime", "quova");

#[quova::main(flavor = "current_thread")]
async fn written_flavor() -> Recorded {
    recorded()
}

#[quova::main(flavor = "multi_thread", worker_threads = 2)]
async fn written_two() -> Recorded {
    recorded()
}

#[quova::main(flavor = "current_thread", start_paused = true)]
async fn written_twice_forwarded() -> Recorded {
    recorded()
}

#[quova::main(flavor = "multi_thread", worker_threads = 3)]
async fn written_path_name() -> Recorded {
    recorded()
}

#[quova::main(
    flavor = "current_thread",
    start_paused = true,
    unhandled_panic = "shutdown_runtime",
    crate = "quova"
)]
async fn written_values() -> Recorded {
    recorded()
}

#[test]
fn forwarded_settings_reach_the_builder() {
    let cases = [
        ("$m", meta_flavor(), written_flavor()),
        ("$m, $m", meta_two(), written_two()),
        (
            "$m forwarded twice",
            meta_twice(),
            written_twice_forwarded(),
        ),
        ("$n:path = $x, $w = $e", path_name(), written_path_name()),
        ("every value a fragment", values(), written_values()),
    ];
    for (case, forwarded, written) in cases {
        assert_eq!(forwarded, written, "{case}");
    }
    // The twins themselves, so that two equal mistakes cannot pass.
    assert_eq!(
        written_values(),
        Recorded {
            start_paused: Some(true),
            unhandled_panic: Some(UnhandledPanic::ShutdownRuntime),
            ..plain(RecordedFlavor::CurrentThread)
        }
    );
}

// The test family reads its settings and body the same way.
macro_rules! forwarded_test {
    ($name:ident, $m:meta, $body:block) => {
        #[quova::test($m)]
        async fn $name() $body
    };
}

forwarded_test!(
    test_with_forwarded_settings_and_body,
    flavor = "multi_thread",
    {
        assert_eq!(recorded(), plain(RecordedFlavor::MultiThread));
    }
);

// Pattern parts forwarded into the cleaner: a path heading a tuple-struct or
// struct pattern, range bounds as literals and expressions, a whole pattern.
// The type annotations prove the bindings hold values, as in the hand-written
// patterns of `select_clean_pattern.rs`.
mod patterns {
    use quova::select_priv_clean_pattern as clean;

    #[derive(Debug)]
    pub struct Point {
        pub x: i32,
        pub label: String,
    }

    macro_rules! tuple_struct {
        ($t:path, $value:expr) => {
            match $value {
                clean!($t(ref mut inner)) => {
                    let inner: String = inner;
                    inner
                }
                _ => String::new(),
            }
        };
    }

    macro_rules! struct_fields {
        ($t:path, $value:expr) => {{
            let clean!($t { x: ref mut x, ref label }) = $value;
            let (x, label): (i32, String) = (x, label);
            format!("{x}{label}")
        }};
    }

    macro_rules! range_bounds {
        ($lo:literal, $hi:expr, $value:expr) => {
            match $value {
                clean!((ref name, $lo..=$hi)) => {
                    let name: String = name;
                    name
                }
                _ => String::from("outside"),
            }
        };
    }

    macro_rules! whole_pattern {
        ($p:pat, $a:ident, $b:ident, $value:expr) => {
            match $value {
                clean!(Some($p)) => {
                    let ($a, $b): (String, u8) = ($a, $b);
                    format!("{}{}", $a, $b)
                }
                None => String::new(),
            }
        };
    }

    pub fn forwarded() -> [String; 5] {
        [
            tuple_struct!(Some, Some(String::from("t"))),
            struct_fields!(
                Point,
                Point {
                    x: 4,
                    label: String::from("p")
                }
            ),
            range_bounds!(1, 9, (String::from("in"), 9)),
            range_bounds!(1, 9, (String::from("in"), 10)),
            whole_pattern!((ref a, mut b), a, b, Some((String::from("w"), 7))),
        ]
    }
}

#[test]
fn forwarded_pattern_parts_are_cleaned() {
    assert_eq!(patterns::forwarded(), ["t", "4p", "in", "outside", "w7"]);
}
