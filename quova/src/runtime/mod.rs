//! The runtime's builder and the runtimes it makes.

mod builder;
mod executor;
mod record;

pub use builder::{Builder, LocalOptions, UnhandledPanic};
pub use executor::{LocalRuntime, Runtime};
pub use record::{recorded, Recorded, RecordedFlavor};
