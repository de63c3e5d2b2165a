//! The core's static archive, and the check that it links as rustc will link
//! it into the macro library.

use crate::compiler::{Compiler, Dialect};
use std::fs;
use std::path::{Path, PathBuf};
use std::process::Command;

/// Archives `objects` as the core library `quova_core` in `out_dir` with `AR`
/// (default `ar`, or `lib.exe` for MSVC), and returns its path.
pub fn create(
    ar: Option<&[String]>,
    dialect: Dialect,
    objects: &[PathBuf],
    out_dir: &Path,
) -> Result<PathBuf, String> {
    let (default, file) = match dialect {
        Dialect::Gnu => ("ar", "libquova_core.a"),
        Dialect::Msvc => ("lib.exe", "quova_core.lib"),
    };
    let archive = out_dir.join(file);
    // `ar` adds to an existing archive; start afresh so that no unit of an
    // earlier build with more units is left in it.
    match fs::remove_file(&archive) {
        Err(error) if error.kind() != std::io::ErrorKind::NotFound => {
            return Err(format!("removing {}: {error}", archive.display()));
        }
        _ => {}
    }
    let words = ar.map_or_else(|| vec![default.to_owned()], <[String]>::to_vec);
    let mut command = Command::new(&words[0]);
    command.args(&words[1..]);
    match dialect {
        Dialect::Gnu => command.arg("crs").arg(&archive),
        Dialect::Msvc => command
            .arg("/nologo")
            .arg(format!("/OUT:{}", archive.display())),
    };
    command.args(objects);
    let output = command.output().map_err(|error| {
        format!(
            "could not run the archiver `{}`: {error}; set AR to the one to use",
            words.join(" ")
        )
    })?;
    if !output.status.success() {
        return Err(format!(
            "archiving the C++ core failed (`{}`):\n{}",
            words.join(" "),
            String::from_utf8_lossy(&output.stderr).trim_end()
        ));
    }
    Ok(archive)
}

/// Links `archive` into a throw-away shared library the way rustc links it
/// into the macro library, with no symbol left undefined: an archive whose
/// code needs a runtime that the compiler process does not have (a sanitizer's,
/// coverage counters, profiling hooks), or that holds no machine code, fails
/// here with the linker's own words instead of as a library that rustc cannot
/// load. The compiler's driver links only the C++ standard library besides.
/// Only settings the user chose can do that, so the build runs this only then.
pub fn check_links(
    compiler: &Compiler,
    archive: &Path,
    library: &str,
    out_dir: &Path,
) -> Result<(), String> {
    let mut command = compiler.command();
    // Only the choice of standard library carries over from the compile flags.
    command.args(
        compiler
            .user_flags()
            .iter()
            .filter(|flag| flag.starts_with("-stdlib=")),
    );
    command
        .args([
            "-shared",
            "-Wl,--no-undefined",
            "-Wl,-u,qm_expand",
            "-Wl,-u,qm_free_result",
            "-o",
        ])
        .arg(out_dir.join("link_check.so"))
        .arg(archive)
        .arg(format!("-l{library}"));
    let output = command
        .output()
        .map_err(|error| format!("running the link check: {error}"))?;
    if output.status.success() {
        return Ok(());
    }
    let suspects: Vec<&str> = compiler
        .user_flags()
        .iter()
        .map(String::as_str)
        .filter(|flag| RUNTIME_FLAGS.iter().any(|prefix| flag.starts_with(prefix)))
        .collect();
    let advice = if suspects.is_empty() {
        "Every symbol the core uses must be defined in it or in the C++ standard library."
            .to_owned()
    } else {
        format!(
            "The core runs inside rustc, which has no sanitizer, coverage or profiling runtime: \
             remove `{}` from CXXFLAGS (the CMake presets `asan` and `fuzz` build sanitized cores \
             for the tests).",
            suspects.join(" ")
        )
    };
    Err(format!(
        "the C++ core was compiled with `{}` ({}), but it does not link into a library that \
         rustc can load:\n{}\n{advice}",
        compiler.name(),
        compiler.flags_note(),
        linker_summary(&String::from_utf8_lossy(&output.stderr)),
    ))
}

/// The symbols the linker found undefined, each once, or else the start of
/// what it said: a sanitized core leaves thousands of lines.
fn linker_summary(said: &str) -> String {
    let mut undefined: Vec<&str> = Vec::new();
    for line in said.lines() {
        let symbol = line
            .split_once("undefined reference to `")
            .map(|(_, rest)| rest);
        if let Some(symbol) = symbol.and_then(|rest| rest.split('\'').next()) {
            if !undefined.contains(&symbol) {
                undefined.push(symbol);
            }
        }
    }
    if undefined.is_empty() {
        return said.lines().take(20).collect::<Vec<_>>().join("\n");
    }
    let shown = undefined.len().min(8);
    let more = if undefined.len() > shown { ", ..." } else { "" };
    format!(
        "  undefined symbols: {}{more}",
        undefined[..shown].join(", ")
    )
}

/// Flags whose code calls into a runtime library that rustc does not carry.
const RUNTIME_FLAGS: &[&str] = &[
    "-fsanitize=",
    "--coverage",
    "-fprofile-",
    "-pg",
    "-finstrument-functions",
    "-fxray",
];
