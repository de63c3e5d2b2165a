use std::io;

use super::executor::{LocalRuntime, Runtime};
use super::record::{Recorded, RecordedFlavor};

/// What a panic in a spawned task does to the runtime.
#[derive(Debug, Clone, Copy, PartialEq, Eq)]
pub enum UnhandledPanic {
    Ignore,
    ShutdownRuntime,
}

/// Options of a local runtime.
#[derive(Debug, Default)]
pub struct LocalOptions {}

/// Builds a runtime, recording every setting it is given.
#[derive(Debug)]
pub struct Builder {
    config: Recorded,
}

impl Builder {
    /// A builder of a runtime that runs everything on the current thread.
    pub fn new_current_thread() -> Builder {
        Builder::new(RecordedFlavor::CurrentThread)
    }

    /// A builder of a runtime with worker threads.
    #[cfg(feature = "rt-multi-thread")]
    pub fn new_multi_thread() -> Builder {
        Builder::new(RecordedFlavor::MultiThread)
    }

    fn new(flavor: RecordedFlavor) -> Builder {
        Builder {
            config: Recorded {
                flavor,
                worker_threads: None,
                start_paused: None,
                unhandled_panic: None,
                enable_all: false,
                built_local: false,
            },
        }
    }

    /// Sets the number of worker threads.
    ///
    /// # Panics
    ///
    /// When `count` is 0.
    pub fn worker_threads(&mut self, count: usize) -> &mut Self {
        assert!(count > 0, "Worker threads cannot be set to 0");
        self.config.worker_threads = Some(count);
        self
    }

    /// Starts the runtime's clock paused, or not.
    pub fn start_paused(&mut self, paused: bool) -> &mut Self {
        self.config.start_paused = Some(paused);
        self
    }

    /// Sets what a panic in a spawned task does.
    pub fn unhandled_panic(&mut self, behavior: UnhandledPanic) -> &mut Self {
        self.config.unhandled_panic = Some(behavior);
        self
    }

    /// Enables every driver.
    pub fn enable_all(&mut self) -> &mut Self {
        self.config.enable_all = true;
        self
    }

    /// Makes the runtime.
    pub fn build(&mut self) -> io::Result<Runtime> {
        Ok(Runtime::new(self.config.clone()))
    }

    /// Makes a runtime whose tasks stay on the thread that built it.
    pub fn build_local(&mut self, options: LocalOptions) -> io::Result<LocalRuntime> {
        let LocalOptions {} = options;
        let mut config = self.config.clone();
        config.built_local = true;
        Ok(LocalRuntime::new(config))
    }
}
