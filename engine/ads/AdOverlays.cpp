/*
 * Builds the SDK's own canvas on first need and puts copies of view templates on it. Opening a
 * view first makes sure the root and its safe-area child exist, then loads and instantiates the
 * template; failures come back as null with a message. The objects are held through handles, which
 * are checked before use because the world may have destroyed them.
 */
#include "engine/ads/AdOverlays.h"

#include <exception>

#include "engine/assets/ContentLibrary.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/UiService.h"

namespace engine::ads {

AdOverlays::AdOverlays(World& world, ContentLibrary* content, int sortOrder)
    : world_(world), content_(content), sortOrder_(sortOrder) {}

// Leaves the root alone while the world is quitting.
AdOverlays::~AdOverlays() {
    if (GameObject* r = root_.get(); r && !world_.isQuitting()) world_.destroy(*r);
}

GameObject* AdOverlays::root(std::string& error) {
    // A root destroyed from outside reads as null here, so the next call builds a new one.
    if (GameObject* r = root_.get()) return r;
    if (!world_.services().find<ui::UiService>()) {
        error = "the world has no UI to draw adverts with";
        return nullptr;
    }
    GameObject& r = world_.createObject("MediationSdk");
    r.addComponent<ui::RectTransform>().stretchToParent();
    r.addComponent<ui::Canvas>().sortOrder = sortOrder_;
    r.addComponent<ui::CanvasScaler>();
    GameObject& safe = world_.createObject("Safe", &r);
    safe.addComponent<ui::RectTransform>().stretchToParent();
    safe.addComponent<ui::SafeArea>();
    root_ = &r;
    safe_ = &safe;
    // Sets the scaling at once, so the first view does not wait for the next frame step.
    fitToScreen();
    return &r;
}

GameObject* AdOverlays::open(const std::string& resourcePath, bool insideSafeArea, std::string& error) {
    GameObject* r = root(error);
    if (!r) return nullptr;
    if (!content_) {
        error = "no content library to load '" + resourcePath + "' from";
        return nullptr;
    }
    try {
        const GameObject& prototype = content_->loadTemplate(resourcePath);
        // Falls back to the root when the safe-area child is gone.
        GameObject* parent = insideSafeArea && safe_ ? safe_.get() : r;
        return &world_.instantiate(prototype, parent);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

void AdOverlays::close(Handle<GameObject>& view) {
    if (GameObject* v = view.get()) world_.destroy(*v);
    view.reset();
}

// Does nothing before the root exists. 1080 by 2340 gives 0, 2340 by 1080 gives 1, and a square
// screen counts as portrait.
void AdOverlays::fitToScreen() {
    GameObject* r = root_.get();
    const Screen* screen = world_.services().find<Screen>();
    if (!r || !screen) return;
    if (auto* scaler = r->getComponent<ui::CanvasScaler>())
        scaler->matchWidthOrHeight = screen->width > screen->height ? 1.0f : 0.0f;
}

} // namespace engine::ads
