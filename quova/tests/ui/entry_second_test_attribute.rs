//@ features: rt-multi-thread
//@ rustc-flags: --test --check-cfg cfg(test)
// A function that is already a test gets the error at its test attribute,
// before the settings are read.

#[quova::test]
#[test]
async fn plain_test_attribute() {}

#[quova::test(flavor = "single_thread")]
#[inline]
#[::core::prelude::v1::test]
async fn prelude_test_attribute() {}
