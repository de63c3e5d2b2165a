//! Builds the C++ core with CMake and links it into the proc-macro library.

#[path = "build_support/cmake.rs"]
mod cmake;

use std::env;
use std::path::PathBuf;

fn main() {
    let root = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let build_dir = out_dir.join("core");

    for path in ["host", "src", "CMakeLists.txt", "build_support"] {
        println!("cargo:rerun-if-changed={}", root.join(path).display());
    }
    println!("cargo:rerun-if-env-changed=CMAKE");

    cmake::configure(&root, &build_dir, &["QM_BUILD_TESTS=OFF"]);
    cmake::build(&build_dir, &["quova_core"]);

    println!("cargo:rustc-link-search=native={}", build_dir.display());
    println!("cargo:rustc-link-lib=static=quova_core");
    println!("cargo:rustc-link-lib=dylib=stdc++");
}
