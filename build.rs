//! Builds the C++ core with the C++ compiler alone and links it statically into
//! the proc-macro library: the shipped sources are compiled as a few unity
//! translation units in parallel, archived, and the archive is linked once as
//! rustc will link it, so that a build that cannot make a loadable library
//! fails here and says why.

#[path = "build_support/archive.rs"]
mod archive;
#[path = "build_support/compiler.rs"]
mod compiler;
#[path = "build_support/jobs.rs"]
mod jobs;
#[path = "build_support/settings.rs"]
mod settings;
#[path = "build_support/sources.rs"]
mod sources;
#[path = "build_support/unity.rs"]
mod unity;

use compiler::Compiler;
use settings::Settings;
use std::process::Output;

fn main() {
    if let Err(message) = build() {
        eprintln!("error: {message}");
        std::process::exit(1);
    }
}

fn build() -> Result<(), String> {
    let settings = Settings::from_env()?;
    let sources = sources::shipped(&settings.root)?;
    let count = unity::unit_count(settings.jobs, sources.len());
    let units = unity::write(&sources, count, &settings.out_dir)?;
    let compiler = Compiler::new(&settings);
    let objects: Vec<_> = units.iter().map(|unit| compiler.object(unit)).collect();

    // The probe runs beside the units: it costs no wall time, and when the
    // compiler is missing or refuses C++20 its message is the one to give.
    let probe = compiler.probe(&settings.out_dir)?;
    let probed = probe.is_some();
    let commands = probe.into_iter().chain(
        units
            .iter()
            .zip(&objects)
            .map(|(unit, object)| compiler.compile(unit, object)),
    );
    let mut results = jobs::run_all(commands.collect()).into_iter();
    let probe_result = if probed { results.next() } else { None };
    let library = compiler.standard_library(&settings, probe_result)?;
    let failures: Vec<String> = results
        .filter_map(|result| failure(&compiler, result))
        .collect();
    if !failures.is_empty() {
        return Err(format!(
            "compiling the C++ core with `{}` ({}) failed:\n{}",
            compiler.name(),
            compiler.flags_note(),
            failures.join("\n")
        ));
    }

    let archive = archive::create(
        settings.ar.as_deref(),
        compiler.dialect,
        &objects,
        &settings.out_dir,
    )?;
    if let (Some(library), true) = (library, settings.target_is("linux")) {
        archive::check_links(&compiler, &archive, library, &settings.out_dir)?;
    }
    println!(
        "cargo:rustc-link-search=native={}",
        settings.out_dir.display()
    );
    println!("cargo:rustc-link-lib=static=quova_core");
    if let Some(library) = library {
        println!("cargo:rustc-link-lib=dylib={library}");
    }
    Ok(())
}

/// What a failed compile printed, or `None` when it succeeded.
fn failure(compiler: &Compiler, result: std::io::Result<Output>) -> Option<String> {
    match result {
        Ok(output) if output.status.success() => None,
        Ok(output) => Some(format!(
            "{}{}",
            String::from_utf8_lossy(&output.stdout),
            String::from_utf8_lossy(&output.stderr)
        )),
        Err(error) => Some(format!("could not run `{}`: {error}", compiler.name())),
    }
}
