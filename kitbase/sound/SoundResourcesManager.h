#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Kelvora::Kitbase {

/// Every clip the sound manager can play, by clip name (the file name without folder or extension):
/// `effects` from the resource folder "Sounds/Effects", `musics` from "Sounds/Musics", loaded in the
/// creation step. A later clip with the same name replaces an earlier one. Without audio in the world
/// both stay empty; a clip that cannot be read is logged and left out (the rest still load).
class SoundResourcesManager : public engine::Component {
    ENGINE_COMPONENT(SoundResourcesManager)
public:
    static constexpr const char* EFFECTS_FOLDER = "Sounds/Effects";
    static constexpr const char* MUSICS_FOLDER = "Sounds/Musics";

    std::map<std::string, std::shared_ptr<engine::AudioClip>> effects;
    std::map<std::string, std::shared_ptr<engine::AudioClip>> musics;

protected:
    void onCreate() override;

private:
    void LoadFolder(const char* folder, std::map<std::string, std::shared_ptr<engine::AudioClip>>& into);
};

} // namespace Kelvora::Kitbase
