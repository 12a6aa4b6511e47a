/*
 * Connects animation to a content library and a world, each guarded by its own check so that
 * repeated calls add nothing twice.
 */
#include "engine/anim/AnimationModule.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationService.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/World.h"

namespace engine {

void installAnimation(World& world, ContentLibrary* library) {
    // The two kinds are registered together, so testing one stands for both. This comes before the
    // world's early return, so a library passed on a later call is still served.
    if (library && !library->hasAssetKind(AssetKind<AnimationClip>::name)) {
        library->registerAssetKind(AssetKind<AnimationClip>::name, [](const FieldSource& root, AssetReadContext& ctx) {
            return std::shared_ptr<void>(AnimationClip::read(root, ctx));
        });
        library->registerAssetKind(AssetKind<AnimatorController>::name,
                                   [](const FieldSource& root, AssetReadContext& ctx) {
                                       return std::shared_ptr<void>(AnimatorController::read(root, ctx));
                                   });
    }
    if (world.services().find<AnimationService>()) return;
    world.components().add<Animator>();
    AnimationService& service = world.services().emplace<AnimationService>();
    World* w = &world;
    // The callback holds a plain pointer and a reference, so the world and the service must
    // outlive the registered system.
    world.addSystem(FramePhase::Animation, [w, &service] { service.update(w->clock().deltaTime()); });
}

} // namespace engine
