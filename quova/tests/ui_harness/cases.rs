//! Finding the cases and reading their directives.

use std::collections::BTreeSet;
use std::path::{Path, PathBuf};

pub const DEFAULT_FEATURES: &str = "rt-multi-thread";

pub struct Case {
    pub source: PathBuf,
    pub snapshot: PathBuf,
    /// The features to build the runtime crate with, in a canonical order.
    pub features: String,
    pub rustc_flags: Vec<String>,
}

impl Case {
    pub fn display_name(&self, ui_dir: &Path) -> String {
        let relative = self.source.strip_prefix(ui_dir).unwrap_or(&self.source);
        relative.display().to_string()
    }
}

pub struct Suite {
    pub cases: Vec<Case>,
    pub stale_snapshots: Vec<PathBuf>,
    /// Cases whose directives could not be read.
    pub problems: Vec<String>,
}

impl Suite {
    pub fn feature_sets(&self) -> BTreeSet<String> {
        self.cases
            .iter()
            .map(|case| case.features.clone())
            .collect()
    }
}

pub fn collect(ui_dir: &Path, filter: &str) -> Suite {
    let mut suite = Suite {
        cases: Vec::new(),
        stale_snapshots: Vec::new(),
        problems: Vec::new(),
    };
    let mut files = Vec::new();
    let mut pending = vec![ui_dir.to_path_buf()];
    while let Some(dir) = pending.pop() {
        let Ok(entries) = std::fs::read_dir(&dir) else {
            continue;
        };
        for entry in entries {
            let path = entry.expect("reading the ui directory").path();
            if path.is_dir() {
                pending.push(path);
            } else {
                files.push(path);
            }
        }
    }
    files.sort();

    for path in files {
        if !path.to_string_lossy().contains(filter) {
            continue;
        }
        match path.extension().and_then(|e| e.to_str()) {
            Some("rs") => match read_case(&path) {
                Ok(case) => suite.cases.push(case),
                Err(problem) => suite
                    .problems
                    .push(format!("{}: {problem}", path.display())),
            },
            Some("stderr") if !path.with_extension("rs").exists() => {
                suite.stale_snapshots.push(path);
            }
            _ => {}
        }
    }
    suite
}

fn read_case(source: &Path) -> Result<Case, String> {
    let text = std::fs::read_to_string(source).map_err(|e| e.to_string())?;
    let mut features: Option<String> = None;
    let mut rustc_flags = Vec::new();
    for line in text.lines() {
        let Some(directive) = line.strip_prefix("//@") else {
            if line.trim().is_empty() || line.starts_with("//") {
                continue;
            }
            break;
        };
        let (key, value) = directive
            .split_once(':')
            .ok_or_else(|| format!("directive without `:`: {line}"))?;
        match key.trim() {
            "features" => {
                if features.is_some() {
                    return Err("`features` given twice".to_owned());
                }
                features = Some(canonical_features(value));
            }
            "rustc-flags" => rustc_flags.extend(value.split_whitespace().map(str::to_owned)),
            other => return Err(format!("unknown directive `{other}`")),
        }
    }
    Ok(Case {
        source: source.to_path_buf(),
        snapshot: source.with_extension("stderr"),
        features: features.unwrap_or_else(|| DEFAULT_FEATURES.to_owned()),
        rustc_flags,
    })
}

fn canonical_features(list: &str) -> String {
    let set: BTreeSet<&str> = list
        .split(',')
        .map(str::trim)
        .filter(|feature| !feature.is_empty() && *feature != "none")
        .collect();
    set.into_iter().collect::<Vec<_>>().join(",")
}

pub fn write_snapshot(path: &Path, text: &str) {
    if text.is_empty() {
        if path.exists() {
            std::fs::remove_file(path).expect("removing an empty snapshot");
        }
    } else {
        std::fs::write(path, text).expect("writing a snapshot");
    }
}
