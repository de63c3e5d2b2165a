//@ features: rt-multi-thread
//@ rustc-flags: --test --check-cfg cfg(test)
// The test family's messages name `quova::test`.

#[quova::test]
fn missing_async() {}

#[quova::test(Multi_Thread)]
async fn flavor_name() {}

#[quova::test(worker_threads = 2)]
async fn workers_on_the_implied_flavor() {}

#[quova::test(flavor = "multi_thread", start_paused = true)]
async fn start_paused_on_multi_thread() {}
