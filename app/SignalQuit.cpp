/*
 * Splits quitting in two: the handler only notes the signal, and the component acts on it within a
 * frame, where logging and stopping the world are allowed.
 */
#include "SignalQuit.h"

#include <signal.h>
#include <unistd.h>

#include <string>

#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

ENGINE_DEFINE_COMPONENT(SignalQuit, engine::Component, "SignalQuit") {}

namespace {

// Nothing resets this, so any later signal finds it non-zero.
volatile sig_atomic_t received = 0;

/// Only async-signal-safe calls here: record the first signal; on a second, leave at once.
void onSignal(int signal) {
    if (received != 0) _exit(128 + signal);
    received = signal;
}

} // namespace

void SignalQuit::install() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Restarts interrupted system calls where possible, instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int SignalQuit::pending() { return received; }

void SignalQuit::onUpdate() {
    const int signal = received;
    // Without the stopRequested() test the message would be logged again each frame until the loop
    // ends.
    if (signal == 0 || world().stopRequested()) return;
    world().log().info("[App] " + std::string(signal == SIGINT ? "SIGINT" : "SIGTERM") +
                       " received: quitting after this frame (a second one ends the process at once)");
    world().requestStop(128 + signal);
}
