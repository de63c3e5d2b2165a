//! Builds of the runtime crate, one per feature set that the cases ask for.

use std::collections::{BTreeMap, BTreeSet};
use std::path::{Path, PathBuf};
use std::process::Command;

/// Where the runtime crate built with one feature set is.
pub struct Build {
    /// The library to pass as `--extern quova=...`.
    pub library: PathBuf,
    /// Its dependencies, the macro library among them.
    pub deps: PathBuf,
}

/// Feature set (canonical, comma-separated; empty for none) to its build.
pub type Builds = BTreeMap<String, Result<Build, String>>;

pub fn build_all(target_dir: &Path, feature_sets: BTreeSet<String>) -> Builds {
    // One after the other: they share the target directory and most of its crates.
    feature_sets
        .into_iter()
        .map(|features| {
            let build = build(target_dir, &features);
            (features, build)
        })
        .collect()
}

fn build(target_dir: &Path, features: &str) -> Result<Build, String> {
    let manifest = Path::new(env!("CARGO_MANIFEST_DIR")).join("Cargo.toml");
    let mut command = Command::new(env!("CARGO"));
    command
        .args([
            "build",
            "--offline",
            "--lib",
            "--message-format=json-render-diagnostics",
        ])
        .arg("--manifest-path")
        .arg(&manifest)
        .arg("--target-dir")
        .arg(target_dir)
        .arg("--no-default-features");
    if !features.is_empty() {
        command.arg("--features").arg(features);
    }
    // The cases choose their own flags; the outer build's must not leak in.
    command
        .env_remove("RUSTFLAGS")
        .env_remove("CARGO_ENCODED_RUSTFLAGS")
        .env_remove("CARGO_TARGET_DIR")
        .env_remove("CARGO_BUILD_TARGET_DIR");
    let output = command
        .output()
        .map_err(|error| format!("could not run cargo: {error}"))?;
    let stdout = String::from_utf8_lossy(&output.stdout);
    if !output.status.success() {
        return Err(format!(
            "building quova with features [{features}] failed:\n{}",
            String::from_utf8_lossy(&output.stderr)
        ));
    }
    let artifact = stdout
        .lines()
        .filter(|line| line.contains(r#""reason":"compiler-artifact""#))
        .find(|line| line.contains(r#""name":"quova","#))
        .ok_or("cargo reported no artifact of quova")?;
    // The artifact lists the library outside `deps/`, where every feature set
    // writes the same file; the copy in `deps/` has a name of its own.
    let metadata = json_strings(artifact, "filenames")
        .into_iter()
        .map(PathBuf::from)
        .find(|path| path.extension().is_some_and(|e| e == "rmeta"))
        .ok_or("cargo listed no metadata file of quova")?;
    let rlib = metadata.with_extension("rlib");
    let deps = metadata
        .parent()
        .ok_or("the metadata file has no directory")?
        .to_path_buf();
    Ok(Build {
        library: if rlib.exists() { rlib } else { metadata },
        deps,
    })
}

/// The strings of the JSON array under `key` in one line of Cargo's output.
fn json_strings(line: &str, key: &str) -> Vec<String> {
    let marker = format!("\"{key}\":[");
    let Some(start) = line.find(&marker) else {
        return Vec::new();
    };
    let mut strings = Vec::new();
    let mut chars = line[start + marker.len()..].chars();
    let mut current: Option<String> = None;
    while let Some(ch) = chars.next() {
        match (&mut current, ch) {
            (None, ']') => break,
            (None, '"') => current = Some(String::new()),
            (None, _) => {}
            (Some(text), '\\') => match chars.next() {
                Some('n') => text.push('\n'),
                Some('t') => text.push('\t'),
                Some(other) => text.push(other),
                None => break,
            },
            (Some(_), '"') => strings.extend(current.take()),
            (Some(text), other) => text.push(other),
        }
    }
    strings
}
