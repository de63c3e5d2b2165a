//! `select_priv_clean_pattern!` in the pattern position of real `match` arms
//! and `let` statements: once `ref` and `mut` are gone the bindings hold their
//! values, not references to them, and a `&mut` pattern matches a shared
//! reference. The type annotations on the bindings are what prove it: with the
//! binding modes left in, this file would not compile.

// The patterns are the binding modes the cleaner removes, written on purpose.
#![allow(clippy::needless_borrowed_reference, clippy::toplevel_ref_arg)]

use quova::select_priv_clean_pattern as clean;

#[derive(Debug)]
struct Point {
    x: i32,
    label: String,
}

// As the runtime's `select!` hands its branch patterns over: as `$p:pat`.
macro_rules! clean_fragment {
    ($p:pat) => {
        quova::select_priv_clean_pattern!($p)
    };
}

// Hands its tokens back as written; the cleaner doesn't enter macro calls.
macro_rules! as_written {
    ($($t:tt)*) => {
        $($t)*
    };
}

#[test]
fn match_arm_binds_by_value() {
    match Some(String::from("moved")) {
        clean!(Some(ref text)) => {
            let owned: String = text;
            assert_eq!(owned, "moved");
        }
        None => unreachable!(),
    }
}

#[test]
fn let_statement_binds_by_value() {
    let clean!((ref a, mut b, ref mut c)) = (1u8, String::from("b"), vec![3]);
    let a: u8 = a;
    let b: String = b;
    let c: Vec<i32> = c;
    assert_eq!((a, b.as_str(), c), (1, "b", vec![3]));
}

#[test]
fn struct_fields_and_shorthand() {
    let point = Point {
        x: 7,
        label: String::from("p"),
    };
    let clean!(Point { ref x, label: ref mut name }) = point;
    let x: i32 = x;
    let name: String = name;
    assert_eq!((x, name.as_str()), (7, "p"));
}

#[test]
fn mutable_reference_pattern_matches_a_shared_reference() {
    let value = 5;
    let shared: &i32 = &value;
    let clean!(&mut n) = shared;
    let n: i32 = n;
    assert_eq!(n, 5);
}

#[test]
fn nested_patterns_are_cleaned_everywhere_the_walk_goes() {
    let input = Ok::<_, ()>((Some(String::from("s")), [1, 2, 3]));
    match input {
        clean!(Ok((ref whole @ Some(_) | ref whole @ None, [ref first, .., mut last]))) => {
            let whole: Option<String> = whole;
            let (first, last): (i32, i32) = (first, last);
            assert_eq!((whole.as_deref(), first, last), (Some("s"), 1, 3));
        }
        Err(()) => unreachable!(),
    }
}

#[test]
fn parenthesized_patterns_and_macro_calls_keep_their_binding_modes() {
    let text = String::from("kept");
    // `&mut (ref t)` becomes `&(ref t)`: the parentheses keep `t` a reference,
    // so nothing is moved out of `&text`.
    #[allow(unused_parens)]
    let clean!(&mut (ref t)) = &text;
    let t: &String = t;
    let clean!(as_written!(ref u)) = text;
    let u: &String = u;
    assert_eq!((t.as_str(), u.as_str()), ("kept", "kept"));
}

#[test]
fn patterns_handed_over_as_fragments_are_cleaned() {
    match Some((String::from("frag"), 2)) {
        clean_fragment!(Some((ref name, mut count))) => {
            let name: String = name;
            let count: i32 = count;
            assert_eq!((name.as_str(), count), ("frag", 2));
        }
        None => unreachable!(),
    }
    // A fragment may hold alternatives at its top level.
    let clean_fragment!(Ok(ref text) | Err(ref text)) = Err::<String, String>(String::from("e"));
    let text: String = text;
    assert_eq!(text, "e");
}

#[test]
fn other_kinds_pass_through() {
    const LIMIT: u32 = 10;
    let classify = |n: u32| match n {
        clean!(0) => "zero",
        clean!(1..=9) => "small",
        clean!(LIMIT) => "limit",
        clean!(_) => "large",
    };
    assert_eq!(
        [classify(0), classify(5), classify(10), classify(11)],
        ["zero", "small", "limit", "large"]
    );
}
