//@ features: rt-multi-thread
// A bare name is never a setting; each gets a hint how to write it.

#[quova::main(multi_thread)]
async fn flavor_name_multi_thread() {}

#[quova::main(basic_scheduler)]
async fn flavor_name_current_thread() {}

#[quova::main(flavor)]
async fn setting_without_value() {}

#[quova::main(Crate)]
async fn upper_case_setting_without_value() {}

#[quova::main(local)]
async fn unknown_bare_name() {}

#[quova::main(a::b)]
async fn bare_path() {}

fn main() {
    flavor_name_multi_thread();
    flavor_name_current_thread();
    setting_without_value();
    upper_case_setting_without_value();
    unknown_bare_name();
    bare_path();
}
