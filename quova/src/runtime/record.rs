use std::cell::RefCell;

use super::builder::UnhandledPanic;

/// The flavor a runtime was built with.
#[derive(Debug, Clone, Copy, PartialEq, Eq)]
pub enum RecordedFlavor {
    CurrentThread,
    MultiThread,
}

/// Every builder call that made the runtime now running on this thread.
#[derive(Debug, Clone, PartialEq, Eq)]
pub struct Recorded {
    pub flavor: RecordedFlavor,
    pub worker_threads: Option<usize>,
    pub start_paused: Option<bool>,
    pub unhandled_panic: Option<UnhandledPanic>,
    pub enable_all: bool,
    pub built_local: bool,
}

thread_local! {
    static CURRENT: RefCell<Option<Recorded>> = const { RefCell::new(None) };
}

/// The configuration of the runtime whose `block_on` is running on this thread.
///
/// # Panics
///
/// When called outside `block_on`.
pub fn recorded() -> Recorded {
    CURRENT
        .with(|current| current.borrow().clone())
        .expect("`recorded` called outside of a runtime's `block_on`")
}

/// Makes `config` current on this thread until the guard is dropped.
pub(super) fn enter(config: Recorded) -> EnterGuard {
    let previous = CURRENT.with(|current| current.replace(Some(config)));
    EnterGuard { previous }
}

pub(super) struct EnterGuard {
    previous: Option<Recorded>,
}

impl Drop for EnterGuard {
    fn drop(&mut self) {
        let previous = self.previous.take();
        CURRENT.with(|current| *current.borrow_mut() = previous);
    }
}
