//@ features: rt-multi-thread
// A function named `main` may take no arguments; that check comes before every
// other, so neither the missing `async` nor the bad flavor below is reported.
// (At the crate root rustc would add its own "`main` function has wrong type"
// for the rewritten function, which keeps its parameters.)

mod app {
    #[quova::main]
    pub async fn main(x: u32) {
        let _ = x;
    }

    pub mod nested {
        #[quova::main(flavor = "single_thread")]
        pub fn main(x: u32) {
            let _ = x;
        }
    }
}

fn main() {
    app::main(1);
    app::nested::main(2);
}
