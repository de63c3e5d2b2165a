//! Running commands in parallel, at most `jobs` at a time.

use std::io;
use std::process::{Command, Output};
use std::sync::atomic::{AtomicUsize, Ordering};
use std::sync::Mutex;
use std::thread;

/// Runs every command, capturing its output; the results come back in the
/// order of the commands.
pub fn run_all(commands: Vec<Command>, jobs: usize) -> Vec<io::Result<Output>> {
    let count = commands.len();
    let commands: Vec<Mutex<Command>> = commands.into_iter().map(Mutex::new).collect();
    let results: Vec<Mutex<Option<io::Result<Output>>>> =
        (0..count).map(|_| Mutex::new(None)).collect();
    let next = AtomicUsize::new(0);
    thread::scope(|scope| {
        for _ in 0..jobs.clamp(1, count.max(1)) {
            scope.spawn(|| loop {
                let index = next.fetch_add(1, Ordering::Relaxed);
                if index >= count {
                    break;
                }
                let output = lock(&commands[index]).output();
                *lock(&results[index]) = Some(output);
            });
        }
    });
    results
        .into_iter()
        .map(|result| {
            result
                .into_inner()
                .unwrap_or_else(|poisoned| poisoned.into_inner())
        })
        .map(|result| result.expect("every command ran"))
        .collect()
}

fn lock<T>(mutex: &Mutex<T>) -> std::sync::MutexGuard<'_, T> {
    mutex
        .lock()
        .unwrap_or_else(|poisoned| poisoned.into_inner())
}
