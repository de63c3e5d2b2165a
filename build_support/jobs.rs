//! Running commands side by side. There are never more commands than Cargo
//! allows jobs (one unit per job, and the probe, which is tiny), so all of them
//! start at once.

use std::io;
use std::process::{Command, Output, Stdio};

/// Runs every command at once, capturing its output; the results come back in
/// the order of the commands. Each child writes only to its own pipes, so
/// collecting them one after the other cannot block any of them for good.
pub fn run_all(commands: Vec<Command>) -> Vec<io::Result<Output>> {
    let children: Vec<_> = commands
        .into_iter()
        .map(|mut command| {
            command
                .stdin(Stdio::null())
                .stdout(Stdio::piped())
                .stderr(Stdio::piped())
                .spawn()
        })
        .collect();
    children
        .into_iter()
        .map(|child| child?.wait_with_output())
        .collect()
}
