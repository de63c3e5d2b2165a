//@ features: rt-multi-thread
// Settings written as `name = value` or `name(...)` whose name or form is refused.

#[quova::main(a::b = 1)]
async fn name_is_a_path() {}

#[quova::main(flavor = current_thread)]
async fn value_is_no_literal() {}

#[quova::main(core_threads = 4)]
async fn renamed_setting() {}

#[quova::main(flavor = "current_thread", Foo = 1)]
async fn unknown_name() {}

#[quova::main(flavor("current_thread"))]
async fn list_form() {}

fn main() {
    name_is_a_path();
    value_is_no_literal();
    renamed_setting();
    unknown_name();
    list_form();
}
