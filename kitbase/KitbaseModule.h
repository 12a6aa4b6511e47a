#pragma once

namespace engine {
class ContentLibrary;
class GameObject;
class World;
} // namespace engine

namespace Kelvora::Kitbase {

/// Registers the framework's component types and asset kinds in a world, and installs the offline
/// advert-mediation SDK (engine::ads) the advert manager drives.
void installKitbase(engine::World& world, engine::ContentLibrary& content);
/// Creates the framework root from its template "Kitbase/KVManager"; call before the game's scene
/// loads, so the root exists before any game component is created. Throws engine::ContentError.
engine::GameObject& bootKitbase(engine::World& world, engine::ContentLibrary& content);

} // namespace Kelvora::Kitbase
