//@ features: none
//@ rustc-flags: --test
// Without a runtime feature `quova::test` only says that one is required; the
// test it was put on is gone.

#[quova::test(flavor = "current_thread")]
async fn answers() {
    assert_eq!(6 * 7, 42);
}
