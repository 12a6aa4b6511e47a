#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/input/PointerHandler.h"
#include "engine/ui/CanvasRect.h"
#include "engine/ui/UiRoleCache.h"

namespace engine {
class Component;
class DrawList2D;
class GameObject;
class InputService;
class RenderService;
class World;
} // namespace engine

namespace engine::ui {

class RectTransform;

class Button;
class Canvas;
class Font;
class Graphic;
class Selectable;
struct Sprite;

/// The UI of one world (a world service; see installUi). Each frame, in FramePhase::PreRender, it
/// lays out every live Canvas (rects, layout groups, sliders, safe areas, press looks) and records
/// what to draw; the renderer asks it for the 2D geometry (`buildDrawList`), and the input service
/// offers it every press first (it takes presses on interactable widgets). Works without a
/// renderer: layout and input need none.
///
/// Draw and hit order: canvases by sort order, then hierarchy order inside each (later on top).
/// Presses use the layout of the latest pass, which is what the player saw.
class UiService final : public PointerHandler {
public:
    enum class BuiltinFont { Display, Text, TextRegular };

    explicit UiService(World& world);
    ~UiService() override;
    UiService(const UiService&) = delete;
    UiService& operator=(const UiService&) = delete;

    /// Lays out every canvas now.
    void updateLayout();
    /// The UI's PreRender step: lays out every frame when something draws the UI. Without a
    /// renderer (headless runs) it may lay out only every `frames` frames (see below), and then does
    /// so at once before a press is routed, since only presses and queries read the layout.
    void frameLayout();
    /// Frames between layouts when nothing draws the UI (1, the default: every frame). Fast headless
    /// runs (bots, benchmarks) raise it.
    void setHeadlessLayoutInterval(int frames) { headlessInterval_ = frames < 1 ? 1 : frames; }
    /// Appends this frame's UI geometry, screen pixels, in draw order.
    void buildDrawList(DrawList2D& out);

    /// Topmost raycast-target graphic under the point (screen pixels), or null.
    Graphic* raycast(Vec2 screenPixel) const;
    /// The widget a press at this point would go to: the nearest live Selectable on or above the
    /// topmost graphic, if it is interactable; else null (the press would go to the pan).
    Selectable* selectableAt(Vec2 screenPixel) const;
    /// The widget holding the current press, if any.
    Selectable* pressedWidget() const { return pressed_.get(); }
    /// Every button click of this UI, raised just before the button's own onClick (UI tap sounds, a
    /// click counter), so listeners hear of it even when the click hides or destroys the button.
    Event<Button&> buttonClicked;

    /// The screen the latest layout used (the world's Screen service, or a default portrait one).
    const Screen& screen() const { return screen_; }

    /// Bundled fonts from the Debian font packages (opened on first use; never null).
    std::shared_ptr<Font> builtinFont(BuiltinFont which);
    /// Font of Text widgets that name none.
    std::shared_ptr<Font> defaultFont() { return builtinFont(BuiltinFont::Text); }
    /// Files of the bundled fonts, main face first.
    static std::vector<std::string> builtinFontFiles(BuiltinFont which);

    /// A sprite made once per `key` by `make` and then shared (for sprites generated in code).
    std::shared_ptr<Sprite> cachedSprite(const std::string& key, const std::function<std::shared_ptr<Sprite>()>& make);

    /// Draws through `renderer` from now on (its overlay provider is removed with this service;
    /// the renderer must outlive it, as it does when it was installed first).
    void attachRenderer(RenderService& renderer);
    /// Takes presses from `input` from now on (until this service goes; `input` must outlive it).
    void attachInput(InputService& input);

    // --- used by Canvas ---
    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);
    std::uint64_t nextCanvasSequence() { return ++canvasSequence_; }

    // --- PointerHandler (driven by the InputService) ---
    bool pointerDown(Vec2 position) override;
    void pointerMove(Vec2 position) override;
    void pointerUp(Vec2 position, bool cancelled) override;

private:
    struct Item {
        Handle<Graphic> graphic;
        CanvasRect rect;
        Mat3 toScreen{1.0f};
        float alpha = 1.0f;
        std::optional<PixelRect> clip;
        bool blocksRaycasts = true;
    };
    struct Layer {
        Handle<Canvas> canvas;
        std::vector<Item> items;
        std::size_t used = 0; // items written by the layout in progress
        void put(Graphic* graphic, const CanvasRect& rect, const Mat3& toScreen, float alpha,
                 const std::optional<PixelRect>& clip, bool blocksRaycasts);
    };
    struct LateComponent {
        Component* component;
        std::uint16_t roles;
    };
    struct WalkState;
    void layoutCanvas(Canvas& canvas, Layer& layer);
    void visit(GameObject& object, const CanvasRect& parentRect, const Mat3& parentToCanvas, WalkState state,
               Layer& layer, bool isRoot);
    bool isOver(const Selectable& widget, Vec2 position) const;
    Selectable* owningSelectable(const Graphic& graphic) const;

    World& world_;
    Screen screen_;
    std::vector<Handle<Canvas>> canvases_;
    std::vector<Layer> layers_;
    Handle<Selectable> pressed_;
    std::map<BuiltinFont, std::shared_ptr<Font>> fonts_;
    std::map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::uint64_t canvasSequence_ = 0;
    RenderService* renderer_ = nullptr;
    InputService* input_ = nullptr;
    std::uint64_t overlayId_ = 0;
    // Per-pass context of the canvas being laid out.
    float passScale_ = 1.0f;
    Mat3 passCanvasToScreen_{1.0f};
    CanvasRect passSafeArea_;
    float passRealDelta_ = 0.0f;
    UiRoleCache roles_;
    // Reused each pass so a layout allocates nothing once the UI has settled.
    std::vector<RectTransform*> arrangeScratch_;
    std::vector<LateComponent> lateScratch_; // one object's at a time: used up before its children are visited
    std::vector<Canvas*> rootsScratch_;
    int framesSinceLayout_ = 0;
    int headlessInterval_ = 1;
    bool layoutStale_ = true;
    bool laidOutOnce_ = false;
};

} // namespace engine::ui
