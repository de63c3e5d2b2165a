//! The runtime records that the entry tests expect.

// Each test crate that includes this module uses only some of it.
#![allow(dead_code)]

use quova::runtime::{Recorded, RecordedFlavor};

/// The record of a runtime built with `flavor` and no option call.
pub fn plain(flavor: RecordedFlavor) -> Recorded {
    Recorded {
        flavor,
        worker_threads: None,
        start_paused: None,
        unhandled_panic: None,
        enable_all: true,
        built_local: false,
    }
}

/// The record of a local runtime built without option calls.
pub fn local_runtime() -> Recorded {
    Recorded {
        built_local: true,
        ..plain(RecordedFlavor::CurrentThread)
    }
}
