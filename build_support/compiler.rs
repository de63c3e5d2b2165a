//! The C++ compiler: which one, the commands that compile a unit and probe the
//! compiler, and the C++ standard library that the compiled core links against.

use crate::settings::Settings;
use std::fs;
use std::io;
use std::path::{Path, PathBuf};
use std::process::{Command, Output};

/// The optimisation of the core. Expansion is as fast at -O1 as at -O2 or -O3
/// and the core compiles in about two thirds of the time; -Og and -Os expand
/// measurably slower.
const OPTIMISE: &str = "-O1";

/// What to install when no usable compiler is found.
const INSTALL: &str = "quova-macros compiles its core with a C++20 compiler: g++ 10 or later, \
    or clang++ 10 or later (on Debian and Ubuntu: `apt-get install g++`). Install one, or set CXX \
    to the compiler to use";

#[derive(Clone, Copy, PartialEq, Eq)]
pub enum Dialect {
    /// g++, clang++ and the drivers that take their flags.
    Gnu,
    /// cl.exe and clang-cl.
    Msvc,
}

pub struct Compiler {
    /// The program and its leading arguments (`ccache g++`: both words).
    words: Vec<String>,
    /// The user's flags, after ours so that they can override them.
    flags: Vec<String>,
    pub dialect: Dialect,
    root: PathBuf,
}

impl Compiler {
    pub fn new(settings: &Settings) -> Compiler {
        let words = settings.cxx.clone().unwrap_or_else(|| {
            vec![if settings.target_is("msvc") {
                "cl.exe"
            } else {
                "c++"
            }
            .to_owned()]
        });
        let msvc = words.iter().any(|word| {
            let stem = Path::new(word)
                .file_stem()
                .and_then(|stem| stem.to_str())
                .unwrap_or("");
            stem.eq_ignore_ascii_case("cl") || stem.starts_with("clang-cl")
        });
        Compiler {
            words,
            flags: settings.cxx_flags.clone(),
            dialect: if msvc { Dialect::Msvc } else { Dialect::Gnu },
            root: settings.root.clone(),
        }
    }

    pub fn name(&self) -> String {
        self.words.join(" ")
    }

    pub fn user_flags(&self) -> &[String] {
        &self.flags
    }

    /// The compiler with its leading arguments, ready for more.
    pub fn command(&self) -> Command {
        let mut command = Command::new(&self.words[0]);
        command.args(&self.words[1..]);
        command
    }

    /// Where the object of `unit` goes.
    pub fn object(&self, unit: &Path) -> PathBuf {
        unit.with_extension(if self.dialect == Dialect::Msvc {
            "obj"
        } else {
            "o"
        })
    }

    /// Compiles `unit` to `object`: C++20, optimised, position-independent (it
    /// goes into a shared library), without debug info unless the user's flags
    /// ask for it. Link-time optimisation is turned off after the user's flags:
    /// rustc links the core and needs machine code, not compiler IR.
    pub fn compile(&self, unit: &Path, object: &Path) -> Command {
        let mut command = self.command();
        match self.dialect {
            Dialect::Gnu => {
                command.args([
                    "-std=c++20",
                    OPTIMISE,
                    "-fPIC",
                    "-fvisibility=hidden",
                    "-DNDEBUG",
                ]);
                command.arg("-I").arg(&self.root).args(&self.flags);
                command
                    .args(["-fno-lto", "-c"])
                    .arg(unit)
                    .arg("-o")
                    .arg(object);
            }
            Dialect::Msvc => {
                command.args(["/nologo", "/std:c++20", "/EHsc", "/O2", "/DNDEBUG"]);
                command.arg("/I").arg(&self.root).args(&self.flags);
                command
                    .arg("/c")
                    .arg(unit)
                    .arg(format!("/Fo{}", object.display()));
            }
        }
        command
    }

    /// A command that lists what the compiler predefines in C++20 after a
    /// standard header: it fails when the compiler cannot be run or refuses
    /// C++20, and tells which standard library it uses. `None` for MSVC, whose
    /// library is linked by the compiler's own directives.
    pub fn probe(&self, out_dir: &Path) -> Result<Option<Command>, String> {
        if self.dialect == Dialect::Msvc {
            return Ok(None);
        }
        let source = out_dir.join("probe.cpp");
        fs::write(&source, "#include <version>\n")
            .map_err(|error| format!("writing {}: {error}", source.display()))?;
        let mut command = self.command();
        command
            .arg("-std=c++20")
            .args(&self.flags)
            .args(["-E", "-dM"])
            .arg(source);
        Ok(Some(command))
    }

    /// The C++ standard library to link, from the target and what the probe
    /// printed: `c++` (libc++) on Apple targets and wherever the compiler uses
    /// it, `stdc++` for the GNU library, none for MSVC.
    pub fn standard_library(
        &self,
        settings: &Settings,
        probe: Option<io::Result<Output>>,
    ) -> Result<Option<&'static str>, String> {
        let Some(probe) = probe else { return Ok(None) };
        let output = probe.map_err(|error| {
            format!(
                "could not run the C++ compiler `{}`: {error}.\n{INSTALL}.",
                self.name()
            )
        })?;
        if !output.status.success() {
            return Err(format!(
                "the C++ compiler `{}` cannot compile C++20 with these flags ({}):\n{}\n{INSTALL}.",
                self.name(),
                self.flags_note(),
                String::from_utf8_lossy(&output.stderr).trim_end()
            ));
        }
        let macros = String::from_utf8_lossy(&output.stdout);
        // C++20 and its drafts: g++ 10 and clang++ 10 to 13 say 201709 or 201707.
        let standard = macros
            .lines()
            .find_map(|line| line.strip_prefix("#define __cplusplus "))
            .and_then(|value| value.trim_end_matches('L').parse::<u64>().ok())
            .unwrap_or(0);
        if standard <= 201703 {
            return Err(format!(
                "the C++ compiler `{}` with {} compiles a C++ older than C++20 (`__cplusplus` is \
                 {standard}): take the `-std` flag out of CXXFLAGS.\n{INSTALL}.",
                self.name(),
                self.flags_note(),
            ));
        }
        let libcxx = macros.contains("#define _LIBCPP_VERSION ");
        Ok(Some(if libcxx || settings.target_is("apple") {
            "c++"
        } else {
            "stdc++"
        }))
    }

    /// The user's flags, for messages.
    pub fn flags_note(&self) -> String {
        if self.flags.is_empty() {
            "no flags".to_owned()
        } else {
            format!("flags `{}`", self.flags.join(" "))
        }
    }
}
