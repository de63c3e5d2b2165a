//! Compiling the cases with rustc and normalising what it prints.

use std::path::{Path, PathBuf};
use std::process::Command;
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;

use crate::cases::Case;
use crate::variants::Builds;

pub struct Context {
    rustc: String,
    root: PathBuf,
    sysroot: Option<String>,
    builds: Builds,
    out_root: PathBuf,
}

impl Context {
    pub fn new(root: &Path, builds: Builds) -> Context {
        let rustc = std::env::var("RUSTC").unwrap_or_else(|_| "rustc".to_owned());
        let sysroot = Command::new(&rustc)
            .args(["--print", "sysroot"])
            .output()
            .ok()
            .filter(|output| output.status.success())
            .map(|output| String::from_utf8_lossy(&output.stdout).trim().to_owned())
            .filter(|sysroot| !sysroot.is_empty());
        let out_root = builds
            .values()
            .flatten()
            .next()
            .map(|build| build.deps.join("..").join("ui-out"))
            .unwrap_or_else(std::env::temp_dir);
        Context {
            rustc,
            root: root.to_path_buf(),
            sysroot,
            builds,
            out_root,
        }
    }
}

/// Compiles every case, several at a time; the results keep the cases' order.
pub fn run_all(context: &Context, cases: &[Case]) -> Vec<Result<String, String>> {
    let results: Vec<Mutex<Option<Result<String, String>>>> =
        cases.iter().map(|_| Mutex::new(None)).collect();
    let next = AtomicUsize::new(0);
    let workers = std::thread::available_parallelism().map_or(4, |n| n.get());
    std::thread::scope(|scope| {
        for _ in 0..workers.min(cases.len()) {
            scope.spawn(|| loop {
                let index = next.fetch_add(1, Ordering::Relaxed);
                let Some(case) = cases.get(index) else {
                    break;
                };
                let result = compile(context, case, index);
                *results[index].lock().unwrap() = Some(result);
            });
        }
    });
    results
        .into_iter()
        .map(|slot| slot.into_inner().unwrap().expect("every case ran"))
        .collect()
}

fn compile(context: &Context, case: &Case, index: usize) -> Result<String, String> {
    let build = match context.builds.get(&case.features) {
        Some(Ok(build)) => build,
        Some(Err(error)) => return Err(error.clone()),
        None => return Err(format!("no build for features [{}]", case.features)),
    };
    let dir = case.source.parent().ok_or("the case has no directory")?;
    let stem = case
        .source
        .file_stem()
        .ok_or("the case has no name")?
        .to_string_lossy()
        .replace('-', "_");
    let out_dir = context.out_root.join(format!("{index}-{stem}"));
    std::fs::create_dir_all(&out_dir).map_err(|e| e.to_string())?;

    let mut extern_arg = std::ffi::OsString::from("quova=");
    extern_arg.push(&build.library);
    let mut deps_arg = std::ffi::OsString::from("dependency=");
    deps_arg.push(&build.deps);
    let output = Command::new(&context.rustc)
        .current_dir(dir)
        .args(["--edition", "2021", "--crate-name", &stem])
        .args(["--emit=metadata", "--color=never", "--diagnostic-width=100"])
        .args(["--check-cfg", "cfg(quova_unstable)"])
        .arg("--out-dir")
        .arg(&out_dir)
        .arg("--extern")
        .arg(extern_arg)
        .arg("-L")
        .arg(deps_arg)
        .args(&case.rustc_flags)
        .arg(&case.source)
        .env("RUST_BACKTRACE", "0")
        .output()
        .map_err(|error| format!("could not run rustc: {error}"))?;
    let _ = std::fs::remove_dir_all(&out_dir);
    Ok(normalise(
        context,
        dir,
        &String::from_utf8_lossy(&output.stderr),
    ))
}

fn normalise(context: &Context, dir: &Path, stderr: &str) -> String {
    let mut text = stderr.replace("\r\n", "\n");
    // Longest first: the case's directory lies inside the workspace.
    text = text.replace(&dir.display().to_string(), "$DIR");
    text = text.replace(&context.root.display().to_string(), "$ROOT");
    if let Some(sysroot) = &context.sysroot {
        text = text.replace(sysroot.as_str(), "$SYSROOT");
    }
    normalise_rustc_sources(&text)
}

/// `/rustc/<commit>/library/...` names the standard library's sources by the
/// compiler's commit, which differs from one toolchain to the next.
fn normalise_rustc_sources(text: &str) -> String {
    let mut out = String::with_capacity(text.len());
    let mut rest = text;
    while let Some(at) = rest.find("/rustc/") {
        out.push_str(&rest[..at]);
        let after = &rest[at + "/rustc/".len()..];
        let hash_len = after.chars().take_while(char::is_ascii_hexdigit).count();
        if hash_len >= 7 && after[hash_len..].starts_with('/') {
            out.push_str("$RUST");
            rest = &after[hash_len..];
        } else {
            out.push_str("/rustc/");
            rest = after;
        }
    }
    out.push_str(rest);
    out
}
