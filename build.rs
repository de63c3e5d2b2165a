//! Builds the C++ core with CMake and links it into the proc-macro library.

use std::env;
use std::path::{Path, PathBuf};
use std::process::Command;

fn main() {
    let root = PathBuf::from(env::var_os("CARGO_MANIFEST_DIR").expect("CARGO_MANIFEST_DIR"));
    let out_dir = PathBuf::from(env::var_os("OUT_DIR").expect("OUT_DIR"));
    let build_dir = out_dir.join("core");

    for path in ["host", "src", "CMakeLists.txt"] {
        println!("cargo:rerun-if-changed={}", root.join(path).display());
    }
    println!("cargo:rerun-if-env-changed=CMAKE");

    let cmake = env::var("CMAKE").unwrap_or_else(|_| "cmake".to_owned());
    configure(&cmake, &root, &build_dir);
    build(&cmake, &build_dir);

    println!("cargo:rustc-link-search=native={}", build_dir.display());
    println!("cargo:rustc-link-lib=static=quova_core");
    println!("cargo:rustc-link-lib=dylib=stdc++");
}

fn configure(cmake: &str, root: &Path, build_dir: &Path) {
    let mut command = Command::new(cmake);
    command
        .arg("-S")
        .arg(root)
        .arg("-B")
        .arg(build_dir)
        .arg("-DCMAKE_BUILD_TYPE=Release")
        .arg("-DQM_BUILD_TESTS=OFF")
        .arg("-DQM_WERROR=OFF");
    // The generator of an existing build directory cannot change; choose one
    // only for a fresh directory.
    if !build_dir.join("CMakeCache.txt").exists() && has_ninja() {
        command.arg("-G").arg("Ninja");
    }
    run(&mut command, "configuring the C++ core with CMake");
}

fn build(cmake: &str, build_dir: &Path) {
    let jobs = env::var("NUM_JOBS").unwrap_or_else(|_| "1".to_owned());
    let mut command = Command::new(cmake);
    command
        .arg("--build")
        .arg(build_dir)
        .arg("--target")
        .arg("quova_core")
        .arg("--parallel")
        .arg(jobs);
    run(&mut command, "building the C++ core");
}

fn has_ninja() -> bool {
    Command::new("ninja")
        .arg("--version")
        .output()
        .map(|output| output.status.success())
        .unwrap_or(false)
}

fn run(command: &mut Command, what: &str) {
    match command.status() {
        Ok(status) if status.success() => {}
        Ok(status) => panic!("{what} failed ({status}): {command:?}"),
        Err(error) => panic!("{what}: could not run {command:?}: {error} (is CMake installed?)"),
    }
}
