/*
 * Fills two maps of clips, keyed by clip name, while the component is being created, effects
 * before musics. Both go through LoadFolder, which gets the folder's paths from the world's audio
 * service and loads them one at a time. A content error is logged here and goes no further, so
 * creation carries on with the clips that did load.
 */
#include "kitbase/sound/SoundResourcesManager.h"

#include "engine/assets/ContentLibrary.h"
#include "engine/audio/AudioService.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"

namespace Kelvora::Kitbase {

ENGINE_DEFINE_COMPONENT(SoundResourcesManager, engine::Component, "SoundResourcesManager") {}

void SoundResourcesManager::onCreate() {
    LoadFolder(EFFECTS_FOLDER, effects);
    LoadFolder(MUSICS_FOLDER, musics);
}

void SoundResourcesManager::LoadFolder(const char* folder,
                                       std::map<std::string, std::shared_ptr<engine::AudioClip>>& into) {
    auto* audio = world().services().find<engine::AudioService>();
    if (!audio) {
        world().log().warning(std::string("[SOUNDMANAGER] no audio in this world: nothing loaded from ") + folder);
        return;
    }
    // A bad file costs only itself: every other clip of the folder still loads.
    std::vector<std::string> paths;
    // A folder that can't be listed ends this call only; onCreate still goes on to the next
    // folder.
    try {
        paths = audio->clipPathsInFolder(folder);
    } catch (const engine::ContentError& e) {
        world().log().error(std::string("[SOUNDMANAGER] ") + e.what());
        return;
    }
    for (const std::string& path : paths) {
        try {
            std::shared_ptr<engine::AudioClip> clip = audio->loadClip(path);
            // std::move is only a cast here: the pointer changes hands inside the assignment,
            // after clip->name() has been read.
            into[clip->name()] = std::move(clip);
        } catch (const engine::ContentError& e) {
            world().log().error(std::string("[SOUNDMANAGER] clip left out: ") + e.what());
        }
    }
}

} // namespace Kelvora::Kitbase
