#pragma once
#include <string>

namespace engine {

/// Who the running application is: a world service the executable fills at start-up (tests set
/// their own). Code that shows the version reads it here; without the service the version is empty.
struct ApplicationInfo {
    std::string name;
    std::string version; ///< "1.2", as shown to players
};

} // namespace engine
