#pragma once
#include <memory>
#include <string>

namespace Kelvora::Kitbase {

struct KVConfig;

/// The A/B-testing service: which test group the player belongs to. Offline the group is the
/// configuration's `playerSample`, the same for every player of a build.
class ABTesting {
public:
    void Bind(std::shared_ptr<const KVConfig> config) { _config = std::move(config); }
    /// The player's group name; empty when the player is in none.
    std::string GetPlayerSample() const;

private:
    std::shared_ptr<const KVConfig> _config;
};

} // namespace Kelvora::Kitbase
