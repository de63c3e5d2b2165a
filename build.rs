//! Builds the C++ core with the C++ compiler alone and links it statically into
//! the proc-macro library: the shipped sources are compiled as a few unity
//! translation units side by side, and archived. When the user chose the
//! compiler or its flags, the archive is first linked as rustc will link it,
//! so that settings that cannot make a loadable library fail here and say why.

#[path = "build_support/archive.rs"]
mod archive;
#[path = "build_support/compiler.rs"]
mod compiler;
#[path = "build_support/settings.rs"]
mod settings;
#[path = "build_support/units.rs"]
mod units;

use compiler::Compiler;
use settings::Settings;
use std::process::{Command, Output, Stdio};

fn main() {
    if let Err(message) = build() {
        eprintln!("error: {message}");
        std::process::exit(1);
    }
}

fn build() -> Result<(), String> {
    let settings = Settings::from_env()?;
    let units = units::write(&settings.root, settings.jobs, &settings.out_dir)?;
    let compiler = Compiler::new(&settings);

    // The probe runs beside the units: it costs no wall time, and when the
    // compiler is missing or refuses C++20 its message is the one to give.
    // There are never more commands than Cargo allows jobs (one unit per job,
    // and the probe, which is tiny), so all of them start at once.
    let probe = compiler.probe(&settings.out_dir)?.map(run);
    let mut objects = Vec::new();
    let mut compiles = Vec::new();
    for unit in &units {
        let object = compiler.object(unit);
        compiles.push(run(compiler.compile(unit, &object)));
        objects.push(object);
    }
    let library = compiler.standard_library(&settings, probe.map(finish))?;
    let mut failures = String::new();
    for compile in compiles {
        match finish(compile) {
            Ok(output) if output.status.success() => {}
            Ok(output) => {
                failures.push_str(&String::from_utf8_lossy(&output.stdout));
                failures.push_str(&String::from_utf8_lossy(&output.stderr));
            }
            Err(error) => {
                failures.push_str(&format!("could not run `{}`: {error}\n", compiler.name()))
            }
        }
    }
    if !failures.is_empty() {
        return Err(format!(
            "compiling the C++ core with `{}` ({}) failed:\n{failures}",
            compiler.name(),
            compiler.flags_note(),
        ));
    }

    let archive = archive::create(
        settings.ar.as_deref(),
        compiler.dialect,
        &objects,
        &settings.out_dir,
    )?;
    if let (Some(library), true) = (library, settings.chosen && settings.target_is("linux")) {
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

/// Starts `command` with its output captured. Each child writes only to its
/// own pipes, so waiting for them one after the other cannot block any of them.
fn run(mut command: Command) -> std::io::Result<std::process::Child> {
    command
        .stdin(Stdio::null())
        .stdout(Stdio::piped())
        .stderr(Stdio::piped())
        .spawn()
}

fn finish(child: std::io::Result<std::process::Child>) -> std::io::Result<Output> {
    child?.wait_with_output()
}
