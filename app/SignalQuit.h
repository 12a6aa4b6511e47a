#pragma once
#include "engine/core/Component.h"

/// Turns SIGINT and SIGTERM into a quit request, so an interrupted run leaves through the same
/// path as a closed window: the frame in progress ends, the frame loop stops, and the world's quit
/// notice lets every service write what it keeps (the save first). A second signal, for a quit that
/// does not come, ends the process at once.
///
/// `install()` sets the handlers (once per process); the component, on any active object, polls
/// what they recorded at each frame and asks the world to stop with exit code 128 + the signal
/// number, as a shell reports a process ended by that signal.
class SignalQuit : public engine::Component {
    ENGINE_COMPONENT(SignalQuit)
public:
    static void install();
    /// The signal received and not yet handled, or 0.
    static int pending();

protected:
    void onUpdate() override;
};
