#pragma once
#include <string>

namespace engine {
class ContentLibrary;
class World;
} // namespace engine

namespace Kelvora {

struct GameWorldOptions {
    /// No GPU: the render components are registered (so content loads and runs) but nothing draws,
    /// and audio is silent.
    bool headless = true;
    /// False when nothing will ever draw this world's particles (a headless game run or benchmark):
    /// effects keep their timing but no particle is simulated. Tests that look at particles keep
    /// the default.
    bool showParticles = true;
    /// Non-empty: the mix goes to OpenAL's loopback device instead of a sound device, and is written
    /// to this WAV file as the run goes (window or headless).
    std::string audioOut;
};

/// Everything a game world needs before its scene loads: the engine modules (physics, navigation,
/// tweens, animation, render components, audio, input, UI), the framework's types, and the game's
/// component types and asset kinds. The GL render service itself is added by the window loop.
void installGameWorld(engine::World& world, engine::ContentLibrary& content, const GameWorldOptions& options = {});

/// The game's own component types and asset kinds.
void installGameTypes(engine::World& world, engine::ContentLibrary& content);

} // namespace Kelvora
