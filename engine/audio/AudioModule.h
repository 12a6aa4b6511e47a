#pragma once
#include "engine/audio/AudioService.h"

namespace engine {

class ContentLibrary;
class World;

/// Installs audio in `world`: registers the AudioSource and AudioListener component types, adds
/// the AudioService (opening the output `options` ask for, silent when none opens), runs its
/// per-frame work in FramePhase::PreRender, and, when `library` is given, registers the file
/// asset kind "AudioClip" (.wav, then .ogg) so clips load by resource path and clip fields can be
/// authored. Install it before building objects that play sound. Returns the service.
AudioService& installAudio(World& world, ContentLibrary* library = nullptr, const AudioOptions& options = {});

} // namespace engine
