#pragma once
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"
#include "game/core/MapCount.h"

namespace Kelvora {

class Map;

/// The map catalogue: which map template the next attempt is played on. Levels 1..N play maps
/// 0..N-1 in order; later levels draw a map from `ignoreFirstMapRandom` to N-1 with the shared
/// random generator. The choice is kept in `mapLast` until a win clears it, so a lost attempt is
/// retried on the same map.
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

protected:
    void onCreate() override;

private:
    engine::Handle<Map> _mapLast;
};

} // namespace Kelvora
