// A type error inside a cleaned pattern is reported at the user's own token, as
// every token keeps its span; the bindings, `ref` gone, hold values (`let`s pass).

fn main() {
    match (1u8, String::new()) {
        quova::select_priv_clean_pattern!((ref count, "text")) => {
            let _: u8 = count;
        }
        _ => {}
    }
    if let quova::select_priv_clean_pattern!(Some(ref mut flag @ true)) = Some(0u8) {
        let _: u8 = flag;
    }
}
