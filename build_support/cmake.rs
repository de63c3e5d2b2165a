//! Driving CMake from a Cargo build script: configure a build directory once,
//! then build the targets wanted, with the jobs Cargo allows.

use std::env;
use std::path::Path;
use std::process::Command;

/// The CMake to run: `$CMAKE`, or `cmake` from the path.
pub fn cmake() -> String {
    env::var("CMAKE").unwrap_or_else(|_| "cmake".to_owned())
}

/// Configures `build_dir` from the project at `source`, optimised and without
/// `-Werror` (a newer compiler than ours must not break a user's build), with
/// the extra `-D` definitions given.
pub fn configure(source: &Path, build_dir: &Path, definitions: &[&str]) {
    let mut command = Command::new(cmake());
    command
        .arg("-S")
        .arg(source)
        .arg("-B")
        .arg(build_dir)
        .arg("-DCMAKE_BUILD_TYPE=Release")
        .arg("-DQM_WERROR=OFF");
    for definition in definitions {
        command.arg(format!("-D{definition}"));
    }
    // The generator of an existing build directory cannot change; choose one
    // only for a fresh directory.
    if !build_dir.join("CMakeCache.txt").exists() && has_ninja() {
        command.arg("-G").arg("Ninja");
    }
    run(&mut command, "configuring the C++ core with CMake");
}

/// Builds `targets` in a configured `build_dir`.
pub fn build(build_dir: &Path, targets: &[&str]) {
    let jobs = env::var("NUM_JOBS").unwrap_or_else(|_| "1".to_owned());
    let mut command = Command::new(cmake());
    command
        .arg("--build")
        .arg(build_dir)
        .arg("--target")
        .args(targets)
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
