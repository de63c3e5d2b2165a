//! Compile-fail snapshots.
//!
//! Every `tests/ui/**/*.rs` is compiled by rustc against a build of this crate
//! with the features that the case asks for, and what rustc prints is compared
//! with the `.stderr` file beside the case (paths normalised; no file means the
//! case must compile without any diagnostic).
//!
//! A case chooses its build with directive lines at its top:
//!
//! ```text
//! //@ features: rt              (a comma-separated list, or `none`; default `rt-multi-thread`)
//! //@ rustc-flags: --test --cfg quova_unstable
//! ```
//!
//! `QUOVA_UI_BLESS=1` rewrites the snapshots; `QUOVA_UI_FILTER=text` runs only
//! the cases whose path contains `text`.

#[path = "ui_harness/cases.rs"]
mod cases;
#[path = "ui_harness/compile.rs"]
mod compile;
#[path = "ui_harness/diff.rs"]
mod diff;
#[path = "ui_harness/variants.rs"]
mod variants;

use std::path::{Path, PathBuf};

#[test]
fn ui() {
    let crate_dir = Path::new(env!("CARGO_MANIFEST_DIR"));
    let ui_dir = crate_dir.join("tests").join("ui");
    let filter = std::env::var("QUOVA_UI_FILTER").unwrap_or_default();
    let bless = std::env::var_os("QUOVA_UI_BLESS").is_some_and(|value| value != "0");

    let suite = cases::collect(&ui_dir, &filter);
    let mut failures: Vec<String> = suite.problems.clone();
    if suite.cases.is_empty() {
        assert!(failures.is_empty(), "{}", failures.join("\n"));
        return;
    }

    let builds = variants::build_all(&harness_target_dir(), suite.feature_sets());
    let context = compile::Context::new(crate_dir.parent().expect("the workspace root"), builds);
    let outcomes = compile::run_all(&context, &suite.cases);

    for (case, actual) in suite.cases.iter().zip(outcomes) {
        let name = case.display_name(&ui_dir);
        let actual = match actual {
            Ok(text) => text,
            Err(error) => {
                failures.push(format!("{name}: {error}"));
                continue;
            }
        };
        let expected = std::fs::read_to_string(&case.snapshot).unwrap_or_default();
        if actual == expected {
            continue;
        }
        if bless {
            cases::write_snapshot(&case.snapshot, &actual);
            eprintln!("blessed {name}");
        } else {
            failures.push(format!(
                "{name}: the diagnostics differ from {} (- expected, + actual):\n{}",
                case.snapshot
                    .file_name()
                    .unwrap_or_default()
                    .to_string_lossy(),
                diff::render(&expected, &actual)
            ));
        }
    }

    if bless {
        for stale in &suite.stale_snapshots {
            std::fs::remove_file(stale).expect("removing a stale snapshot");
            eprintln!("removed {}", stale.display());
        }
    } else {
        for stale in &suite.stale_snapshots {
            failures.push(format!("{}: snapshot without a case", stale.display()));
        }
    }

    assert!(
        failures.is_empty(),
        "{} ui case(s) failed (QUOVA_UI_BLESS=1 rewrites the snapshots):\n\n{}",
        failures.len(),
        failures.join("\n\n")
    );
}

/// A target directory of the harness's own, inside the one this test was built
/// in, so that its builds never wait for the outer Cargo's lock.
fn harness_target_dir() -> PathBuf {
    let exe = std::env::current_exe().expect("the test's own path");
    // <target>/<profile>/deps/ui-<hash>
    let target = exe
        .ancestors()
        .nth(3)
        .expect("the test runs from a Cargo target directory");
    target.join("ui-harness")
}
