//! Builds the C++ core, the test host (which holds the lexer) and the lexer's
//! C export with CMake, and turns corpus.txt into one `lex_diff!` call per
//! snippet for the test.

#[path = "../../build_support/cmake.rs"]
mod cmake;

use std::env;
use std::fmt::Write as _;
use std::fs;
use std::path::PathBuf;

fn main() {
    let here = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let root = here.join("../..");
    for path in [
        root.join("host"),
        root.join("src"),
        root.join("tests/host"),
        root.join("CMakeLists.txt"),
        root.join("build_support"),
        here.join("describe.cpp"),
        here.join("CMakeLists.txt"),
        here.join("corpus.txt"),
    ] {
        println!("cargo:rerun-if-changed={}", path.display());
    }
    for var in ["CMAKE", "CC", "CXX", "CXXFLAGS"] {
        println!("cargo:rerun-if-env-changed={var}");
    }

    let build_dir = out_dir.join("cmake");
    cmake::configure(&here, &build_dir, &[]);
    cmake::build(
        &build_dir,
        &["quova_lexer_describe", "quova_test_host", "quova_core"],
    );
    println!("cargo:rustc-link-search=native={}", build_dir.display());
    println!(
        "cargo:rustc-link-search=native={}",
        build_dir.join("core").display()
    );
    println!("cargo:rustc-link-lib=static=quova_lexer_describe");
    println!("cargo:rustc-link-lib=static=quova_test_host");
    println!("cargo:rustc-link-lib=static=quova_core");
    println!("cargo:rustc-link-lib=dylib=stdc++");

    let corpus = fs::read_to_string(here.join("corpus.txt")).expect("reading corpus.txt");
    fs::write(out_dir.join("cases.rs"), cases(&corpus)).expect("writing cases.rs");
}

/// The corpus holds snippets, each after a line `== name`; lines before the
/// first such line describe the file.
fn cases(corpus: &str) -> String {
    let mut snippets: Vec<(String, String)> = Vec::new();
    for line in corpus.lines() {
        if let Some(name) = line.strip_prefix("== ") {
            snippets.push((name.trim().to_owned(), String::new()));
        } else if let Some((_, text)) = snippets.last_mut() {
            text.push_str(line);
            text.push('\n');
        }
    }
    let mut out = String::new();
    for (name, text) in &snippets {
        let text = text.trim_end_matches('\n');
        let hashes = "#".repeat(longest_hash_run(text) + 1);
        writeln!(out, "::quova_lexer_diff::lex_diff!({name:?} r{hashes}\"{text}\"{hashes} => {{\n{text}\n}});")
            .unwrap();
    }
    out
}

/// The longest run of `#` right after a `"` in `text`.
fn longest_hash_run(text: &str) -> usize {
    text.split('"')
        .skip(1)
        .map(|rest| rest.chars().take_while(|&c| c == '#').count())
        .max()
        .unwrap_or(0)
}
