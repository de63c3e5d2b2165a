//! The sources of the shipped core: every `.cpp` directly in host/ and
//! host/syntax/, and every `.cpp` under src/.

use std::fs;
use std::path::{Path, PathBuf};

pub struct Source {
    pub path: PathBuf,
    /// Its size in bytes, which stands for its cost to compile.
    pub size: u64,
}

/// The shipped sources in path order. Tells Cargo to rebuild when any file in
/// those folders changes: src/ as a whole, host/ and host/syntax/ file by file,
/// since Cargo would watch a folder with all its subfolders and host/adapter,
/// the Rust side, must not rebuild the core.
pub fn shipped(root: &Path) -> Result<Vec<Source>, String> {
    let mut sources = Vec::new();
    for (folder, recursive) in [("host", false), ("host/syntax", false), ("src", true)] {
        let folder = root.join(folder);
        if recursive {
            println!("cargo:rerun-if-changed={}", folder.display());
        }
        collect(&folder, recursive, &mut sources)?;
    }
    sources.sort_by(|a, b| a.path.cmp(&b.path));
    if sources.is_empty() {
        return Err(format!("no C++ sources found under {}", root.display()));
    }
    Ok(sources)
}

fn collect(folder: &Path, recursive: bool, sources: &mut Vec<Source>) -> Result<(), String> {
    let unreadable = |error: std::io::Error| format!("reading {}: {error}", folder.display());
    for entry in fs::read_dir(folder).map_err(unreadable)? {
        let entry = entry.map_err(unreadable)?;
        let path = entry.path();
        let kind = entry.file_type().map_err(unreadable)?;
        if kind.is_dir() {
            if recursive {
                collect(&path, true, sources)?;
            }
            continue;
        }
        if !recursive {
            println!("cargo:rerun-if-changed={}", path.display());
        }
        if path.extension().is_some_and(|extension| extension == "cpp") {
            let size = entry.metadata().map_err(unreadable)?.len();
            sources.push(Source { path, size });
        }
    }
    Ok(())
}
