/*
 * Wires sound into a world: component types first, then the clip loader, then the service and its
 * frame update.
 */
#include "engine/audio/AudioModule.h"

#include "engine/assets/ContentLibrary.h"
#include "engine/audio/AudioClipDecoder.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace engine {

AudioService& installAudio(World& world, ContentLibrary* library, const AudioOptions& options) {
    world.components().add<AudioSource>();
    world.components().add<AudioListener>();
    // A library that already knows the kind keeps its loader, so one library can serve several
    // installs.
    if (library && !library->hasAssetKind(AssetKind<AudioClip>::name))
        library->registerFileAssetKind(AssetKind<AudioClip>::name, {".wav", ".ogg"}, [](const std::string& file) {
            return std::shared_ptr<void>(AudioClipDecoder::loadFile(file));
        });
    AudioService& audio = world.services().emplace<AudioService>(world, library, options);
    // The system holds a reference, so the service must stay alive as long as this phase runs.
    world.addSystem(FramePhase::PreRender, [&audio] { audio.update(); });
    return audio;
}

} // namespace engine
