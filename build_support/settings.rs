//! What the build takes from its environment: Cargo's own variables, and the
//! tool variables of the Rust ecosystem's build scripts (`CXX`, `CXXFLAGS`,
//! `AR`, with `CC` and `CFLAGS` standing in where the C++ ones are unset), each
//! also in its target-specific form. Every tool variable is read, set or not,
//! so that Cargo watches every one of them.

use std::env;
use std::path::PathBuf;

pub struct Settings {
    /// The package's root, where host/ and src/ are.
    pub root: PathBuf,
    pub out_dir: PathBuf,
    /// The triple the macro library is built for (the host, for a proc macro).
    pub target: String,
    pub jobs: usize,
    /// The C++ compiler the user chose, as a program and its leading arguments
    /// (`ccache g++`), or `None` for the default.
    pub cxx: Option<Vec<String>>,
    pub cxx_flags: Vec<String>,
    pub ar: Option<Vec<String>>,
    /// Whether the user chose the compiler or its flags (`CXX`, `CC`,
    /// `CXXFLAGS` or `CFLAGS`); without them every flag is ours.
    pub chosen: bool,
}

impl Settings {
    pub fn from_env() -> Result<Settings, String> {
        let target = cargo_var("TARGET")?;
        let cxx = tool_var("CXX", &target);
        let cc = tool_var("CC", &target);
        let cxx_flags = tool_var("CXXFLAGS", &target);
        let c_flags = tool_var("CFLAGS", &target);
        let chosen = cxx.is_some() || cc.is_some() || cxx_flags.is_some() || c_flags.is_some();
        let cxx = cxx.or_else(|| cc.and_then(|cc| cxx_beside(&cc)));
        Ok(Settings {
            root: cargo_var("CARGO_MANIFEST_DIR")?.into(),
            out_dir: cargo_var("OUT_DIR")?.into(),
            jobs: env::var("NUM_JOBS")
                .ok()
                .and_then(|n| n.parse().ok())
                .unwrap_or(1),
            cxx: cxx.map(|value| words(&value)),
            cxx_flags: words(&cxx_flags.or(c_flags).unwrap_or_default()),
            ar: tool_var("AR", &target).map(|value| words(&value)),
            chosen,
            target,
        })
    }

    pub fn target_is(&self, part: &str) -> bool {
        self.target.contains(part)
    }
}

fn cargo_var(name: &str) -> Result<String, String> {
    env::var(name).map_err(|_| format!("{name} is not set: this build script runs under Cargo"))
}

/// The first of `NAME_<target>`, `NAME_<target with underscores>` and `NAME`
/// that is set and not empty. Cargo reruns the build when any of them changes.
fn tool_var(name: &str, target: &str) -> Option<String> {
    let keys = [
        format!("{name}_{target}"),
        format!("{name}_{}", target.replace('-', "_")),
        name.to_owned(),
    ];
    let mut found = None;
    for key in keys {
        println!("cargo:rerun-if-env-changed={key}");
        if found.is_none() {
            found = env::var(&key).ok().filter(|value| !value.trim().is_empty());
        }
    }
    found
}

/// A tool variable's words: the program, then arguments, split at white space
/// as the ecosystem's build scripts do (no quoting).
fn words(value: &str) -> Vec<String> {
    value.split_whitespace().map(str::to_owned).collect()
}

/// The C++ driver that stands beside the C compiler `cc` (`g++-12` beside
/// `gcc-12`, `clang++` beside `clang`, `c++` beside `cc`), or `None` when the
/// name has no such pair.
fn cxx_beside(cc: &str) -> Option<String> {
    let program_start = cc.rfind(char::is_whitespace).map_or(0, |space| space + 1);
    let name_start = cc
        .rfind(['/', '\\'])
        .map_or(0, |slash| slash + 1)
        .max(program_start);
    let (path, name) = cc.split_at(name_start);
    let cxx_name = if let Some(at) = name.rfind("clang") {
        let rest = &name[at + "clang".len()..];
        if rest.starts_with("++") || rest.starts_with("-cl") {
            return None;
        }
        format!("{}clang++{rest}", &name[..at])
    } else if let Some(at) = name.rfind("gcc") {
        format!("{}g++{}", &name[..at], &name[at + "gcc".len()..])
    } else if name == "cc" || name.ends_with("-cc") {
        format!("{}++", &name[..name.len() - 1])
    } else {
        return None;
    };
    Some(format!("{path}{cxx_name}"))
}
