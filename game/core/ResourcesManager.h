#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"
#include "game/core/MapCount.h"

namespace Kelvora {

class Map;

/// The map catalogue: which map template the next attempt is played on. Levels 1..N play maps
/// 0..N-1 in order; later levels draw a map from `ignoreFirstMapRandom` to N-1 with the shared
/// random generator. The choice is kept in `mapLast` until a win clears it, so a lost attempt is
/// retried on the same map.
///
/// While a result screen is up, the templates the next attempt may be played on are loaded ahead,
/// one a frame from the frame after the screen came: the next map when the level decides it, every
/// map the draw can pick when a draw will. The frame that starts the next attempt then only copies
/// its map. Loading a template runs nothing and draws no random number, so the game plays the same
/// either way; templates stay loaded as they do once played, at most one per map file.
class ResourcesManager : public KVBehaviour {
    ENGINE_COMPONENT(ResourcesManager)
public:
    static inline const std::string PATH_RESOURCES = "/Src/Resources/";
    static inline const std::string PATH_MAP = "Maps/";
    static inline const std::string PATH_FULL = PATH_RESOURCES + PATH_MAP;

    std::shared_ptr<MapCount> mapCount;
    engine::Handle<Map> forceMap; ///< authoring aid; never read at run time
    int ignoreFirstMapRandom = 0;

    /// A map template (a prototype; the caller instantiates it). Null only when the template
    /// cannot be loaded, which start-up checks rule out for the counted maps.
    Map* GetMap();
    Map* mapLast() const { return _mapLast.get(); }
    void setMapLast(Map* map);

    /// Resource path of template number n: "Maps/Map<n>".
    static std::string MapPath(int n);
    /// Refuses an inconsistent catalogue with a ContentError naming the file: no map count, a
    /// missing map template, a count that does not match the files, `ignoreFirstMapRandom` outside
    /// 0..N-1. Runs in the creation step.
    void CheckCatalogue() const;

    /// Resource paths of the maps the next attempt may be played on: the one the level decides, the
    /// ones a draw can pick (levels past the map count), none when it is already chosen (a retry).
    std::vector<std::string> NextMapCandidates() const;

protected:
    void onCreate() override;
    void onUpdate() override;

private:
    /// Loads one template the next attempt may need that is not loaded yet (see the class comment).
    void PrepareNextMap();

    engine::Handle<Map> _mapLast;
    int _framesOnResult = 0; // frames the current result screen has been up
    int _lastState = -1;     // the game's state at the previous frame (a Game::States)
};

} // namespace Kelvora
