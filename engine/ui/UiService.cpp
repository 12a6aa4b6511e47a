/*
 * Walks each outermost active canvas at layout, computing rectangles and matrices and writing one
 * flat list of graphics per canvas in draw order. buildDrawList reads those lists forwards and
 * raycast reads them backwards, so what is drawn on top is hit first. A press goes from the
 * graphic it hits to the Selectable owning it, and that widget then gets the moves and the
 * release. Rectangles stay in each widget's own space with y up; an item's matrix takes them to
 * screen pixels with y down, the space of clips and presses.
 */
#include "engine/ui/UiService.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// No clip so far gives `b` alone. Rectangles that do not meet give a size of zero, never a
// negative one: x 0..100 against 150..200 starts at 150 with width max(0, -50) = 0. That empty
// clip stays distinct from having no clip.
std::optional<PixelRect> intersect(const std::optional<PixelRect>& a, const PixelRect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->width, b.x + b.width), y1 = std::min(a->y + a->height, b.y + b.height);
    return PixelRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Upright box around the four transformed corners. For a rotated rectangle it is larger than the
// rectangle itself, so a rotated mask clips to this box and not to its own slanted edges.
PixelRect screenBounds(const Mat3& toScreen, const CanvasRect& r) {
    Vec2 lo(1e30f), hi(-1e30f);
    for (Vec2 corner : {r.min(), r.max(), Vec2(r.x, r.y + r.height), Vec2(r.x + r.width, r.y)}) {
        const Vec2 p = applyPoint(toScreen, corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool insideRect(const Mat3& toScreen, const CanvasRect& rect, Vec2 p) {
    const float det = glm::determinant(toScreen);
    // A widget scaled to zero has no inverse matrix and cannot be hit. The negated comparison also
    // turns away a NaN determinant, which `<=` would let through.
    if (!(std::abs(det) > 1e-12f)) return false;
    return rect.contains(applyPoint(glm::inverse(toScreen), p));
}

} // namespace

// What a subtree inherits from its ancestors. visit takes it by value, so a change made for one
// object reaches its descendants but not its siblings.
struct UiService::WalkState {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool groupsAllowInteraction = true;
    std::optional<PixelRect> clip;
};

UiService::UiService(World& world) : world_(world) {}

UiService::~UiService() {
    // The provider's lambda holds `this`, so it must be gone from the renderer before the service
    // is.
    if (renderer_) renderer_->removeOverlayProvider(OverlayId{overlayId_});
    if (input_) input_->removePointerHandler(*this);
}

void UiService::attachInput(InputService& input) {
    if (input_) input_->removePointerHandler(*this);
    input_ = &input;
    input.addPointerHandler(*this);
}

void UiService::attachRenderer(RenderService& renderer) {
    if (renderer_) renderer_->removeOverlayProvider(OverlayId{overlayId_});
    renderer_ = &renderer;
    overlayId_ = renderer.addOverlayProvider([this](DrawList2D& list, const Screen&) { buildDrawList(list); }).id;
}

void UiService::addCanvas(Canvas& canvas) {
    // Adding a canvas again keeps its single entry; a second one would lay it out and draw it
    // twice.
    for (const auto& c : canvases_)
        if (c.get() == &canvas) return;
    canvases_.emplace_back(canvas);
}

void UiService::removeCanvas(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Handle<Canvas>& c) { return !c.alive() || c.get() == &canvas; });
}

// ---------------------------------------------------------------------------------------------
// Layout

void UiService::frameLayout() {
    // With an interval of 3 and no renderer, the first call lays out, the next two only mark the
    // layout stale and the one after lays out again. Any updateLayout in between restarts the
    // count.
    if (renderer_ || !laidOutOnce_ || ++framesSinceLayout_ >= headlessInterval_) {
        updateLayout();
        return;
    }
    layoutStale_ = true;
}

void UiService::updateLayout() {
    framesSinceLayout_ = 0;
    layoutStale_ = false;
    laidOutOnce_ = true;
    screen_ = world_.services().find<Screen>() ? *world_.services().find<Screen>() : Screen{};
    // Dead handles go first because the loop below uses each canvas without a null check.
    std::erase_if(canvases_, [](const Handle<Canvas>& c) { return !c.alive(); });
    std::vector<Canvas*>& roots = rootsScratch_;
    roots.clear();
    for (const auto& h : canvases_) {
        Canvas* c = h.get();
        if (!c->isActiveAndEnabled()) continue;
        bool nested = false; // a canvas inside another is drawn as part of the outer one
        // Only an active outer canvas counts, so a canvas inside a disabled one can still be a
        // root.
        for (GameObject* p = c->gameObject().parent(); p && !nested; p = p->parent())
            if (Canvas* outer = p->getComponent<Canvas>(); outer && outer->isActiveAndEnabled()) nested = true;
        if (!nested) roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder : a->enableSequence() < b->enableSequence();
    });
    // Layers and their item lists are kept from the previous layout and overwritten in place: the
    // canvases and their widgets rarely change between two passes.
    passRealDelta_ = world_.clock().unscaledDeltaTime();
    // Layers match roots by position after sorting, and surplus layers are dropped together with
    // their items.
    layers_.resize(roots.size());
    for (std::size_t i = 0; i < roots.size(); ++i) layoutCanvas(*roots[i], layers_[i]);
}

void UiService::layoutCanvas(Canvas& canvas, Layer& layer) {
    const Vec2 screenSize(float(screen_.width), float(screen_.height));
    const CanvasScaler* scaler = canvas.getComponent<CanvasScaler>();
    const float scale = scaler && scaler->enabled() ? scaler->scaleFor(screenSize) : 1.0f;
    // A 1080 x 1920 screen at scale 2 gives a canvas of 540 x 960 units.
    const Vec2 size = screenSize / scale;
    canvas.applyFrame(scale, size);

    passScale_ = scale;
    // Flips y while scaling: screen y = screen height - scale * canvas y. At height 1920 and scale
    // 2, canvas y 100 lands on pixel 1720. The matrix is column-major, so [2] is the translation.
    passCanvasToScreen_ = Mat3(1.0f);
    passCanvasToScreen_[0][0] = scale;
    passCanvasToScreen_[1][1] = -scale;
    passCanvasToScreen_[2] = Vec3(0, screenSize.y, 1);
    const PixelRect& safe = screen_.safeArea;
    // The safe area's y is measured from the top of the screen, the canvas's from the bottom. With
    // height 1920, a safe area at y 100 that is 1700 tall and scale 2, the lower edge is (1920 -
    // 100 - 1700) / 2 = 60.
    passSafeArea_ = {safe.x / scale, (screenSize.y - safe.y - safe.height) / scale, safe.width / scale,
                     safe.height / scale};

    // The address alone is not enough: a new canvas may occupy the memory of a destroyed one,
    // whose handle would stay dead.
    if (layer.canvas.rawPointer() != &canvas || !layer.canvas.alive()) layer.canvas = canvas;
    layer.used = 0;
    visit(canvas.gameObject(), {0, 0, size.x, size.y}, Mat3(1.0f), WalkState{}, layer, true);
    // Slots past `used` still hold graphics from the previous layout and would otherwise be drawn
    // and hit.
    layer.items.erase(layer.items.begin() + std::ptrdiff_t(layer.used), layer.items.end());
}

void UiService::visit(GameObject& object, const CanvasRect& parentRect, const Mat3& parentToCanvas, WalkState state,
                      Layer& layer, bool isRoot) {
    // One pass over the object's components, each classified by a lookup of its type: this walk
    // runs over every live widget at every layout, so it must not build lists or test every widget
    // kind against every component. The first of each kind wins (CanvasGroups and Selectables all
    // count, in component order); selectables wait until every group of the object is known,
    // graphics and sliders until the rectangle is.
    RectTransform* rt = nullptr;
    SafeArea* safeArea = nullptr;
    LayoutGroup* group = nullptr;
    RectMask* mask = nullptr;
    bool groupForbids = false, hasCanvas = false;
    lateScratch_.clear();
    for (const auto& c : object.components()) {
        Component* comp = c.get();
        const std::uint16_t roles = roles_.rolesOf(comp->componentType());
        if (!roles) continue;
        // The role bit already proves the class, so the static_cast needs no check.
        if ((roles & kRoleRectTransform) && !rt) rt = static_cast<RectTransform*>(comp);
        if (roles & kRoleCanvasGroup) {
            const auto* g = static_cast<CanvasGroup*>(comp);
            if (g->isActiveAndEnabled()) {
                // Group alphas multiply down the tree: a group at 0.5 inside another at 0.5 leaves
                // 0.25 for its widgets.
                state.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
                state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
            }
            groupForbids = groupForbids || (g->enabled() && !g->interactable);
        }
        hasCanvas = hasCanvas || (roles & kRoleCanvas);
        if ((roles & kRoleSafeArea) && !safeArea) safeArea = static_cast<SafeArea*>(comp);
        if ((roles & kRoleLayoutGroup) && !group && comp->isActiveAndEnabled()) group = static_cast<LayoutGroup*>(comp);
        if ((roles & kRoleRectMask) && !mask) mask = static_cast<RectMask*>(comp);
        if (roles & (kRoleSelectable | kRoleGraphic | kRoleSlider)) lateScratch_.push_back({comp, roles});
    }
    // What Selectable::isInteractable finds walking up from here: the groups up to the nearest
    // object with a Canvas (the walk starts at one) allow interaction.
    state.groupsAllowInteraction = !groupForbids && (hasCanvas || state.groupsAllowInteraction);
    for (const LateComponent& late : lateScratch_)
        if ((late.roles & kRoleSelectable) && late.component->isActiveAndEnabled())
            static_cast<Selectable*>(late.component)->updateVisuals(passRealDelta_, state.groupsAllowInteraction);

    // An object without a RectTransform passes its parent's rectangle and matrix on to its
    // children unchanged.
    CanvasRect rect = parentRect;
    Mat3 toCanvas = parentToCanvas;
    if (rt) {
        if (isRoot) {
            // The canvas covers the screen whatever its own fields say; its pivot stays its origin.
            const Vec2 size = parentRect.size();
            // For pivot (0.5, 0.5) and size 540 x 960 the rectangle starts at (-270, -480), and
            // the translation by (270, 480) brings it back to cover 0..540 and 0..960.
            rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
            toCanvas = translation2D(rt->pivot * size);
        } else {
            // Done before layOut, so that whatever it changes in the RectTransform counts in this
            // same pass.
            if (safeArea && safeArea->isActiveAndEnabled())
                safeArea->fitWithInset(*rt, passSafeArea_, parentRect, parentToCanvas);
            rt->layOut(parentRect, parentToCanvas, passCanvasToScreen_);
            rect = rt->rect();
            toCanvas = rt->localToCanvas();
        }
    }
    Mat3 toScreen;
    if (rt && !isRoot) {
        toScreen = rt->localToScreen();
    } else {
        toScreen = passCanvasToScreen_ * toCanvas;
        // The root skipped layOut, so its results are stored here by hand.
        if (rt) rt->applyLayout(rect, toCanvas, toScreen);
    }

    for (const LateComponent& late : lateScratch_) {
        if ((late.roles & kRoleGraphic) && late.component->isActiveAndEnabled()) {
            auto* g = static_cast<Graphic*>(late.component);
            g->setCanvasScale(passScale_);
            // Written before the children are visited, which is what draws a parent beneath its
            // children.
            layer.put(g, rect, toScreen, state.alpha, state.clip, state.blocksRaycasts);
        }
        if ((late.roles & kRoleSlider) && late.component->isActiveAndEnabled())
            static_cast<Slider*>(late.component)->applyVisuals();
    }
    if (group) {
        std::vector<RectTransform*>& children = arrangeScratch_;
        // The scratch list is shared by the whole recursion, so it must be finished with before
        // any child is visited. arrange comes before the children's own layOut for the same reason
        // as the safe area: its placement is then used in this pass.
        children.clear();
        for (std::size_t i = 0; i < object.childCount(); ++i) {
            GameObject& child = object.child(i);
            if (!child.activeInHierarchy()) continue;
            if (auto* crt = child.getComponent<RectTransform>()) children.push_back(crt);
        }
        group->arrange(rect, children);
    }
    // Set after the object's own graphic was recorded, so a mask clips its descendants but not
    // itself. Nested masks narrow the clip further.
    if (mask && mask->isActiveAndEnabled()) state.clip = intersect(state.clip, screenBounds(toScreen, rect));

    for (std::size_t i = 0; i < object.childCount(); ++i) {
        GameObject& child = object.child(i);
        if (child.activeInHierarchy()) visit(child, rect, toCanvas, state, layer, false);
    }
}

void UiService::Layer::put(Graphic* graphic, const CanvasRect& rect, const Mat3& toScreen, float alpha,
                           const std::optional<PixelRect>& clip, bool blocksRaycasts) {
    // Slots are overwritten in order and the list grows only when this layout has more graphics
    // than it has slots.
    if (used == items.size()) items.emplace_back();
    Item& item = items[used++];
    // The slot usually held this same graphic at the previous layout: a live handle to the same
    // address is a handle to the same object, so it is kept rather than made again.
    if (item.graphic.rawPointer() != graphic || !item.graphic.alive()) item.graphic = Handle<Graphic>(graphic);
    item.rect = rect;
    item.toScreen = toScreen;
    item.alpha = alpha;
    item.clip = clip;
    item.blocksRaycasts = blocksRaycasts;
}

// ---------------------------------------------------------------------------------------------
// Drawing

void UiService::buildDrawList(DrawList2D& out) {
    struct Ready {
        Graphic* graphic;
        // Points into `layers_`, so no layout may run before the list has been drawn.
        const Item* item;
        PaintContext ctx;
    };
    std::vector<Ready> ready;
    for (const Layer& layer : layers_)
        for (const Item& item : layer.items) {
            // The lists date from the latest layout; a graphic may have been destroyed or disabled
            // since.
            Graphic* g = item.graphic.get();
            if (!g || !g->isActiveAndEnabled() || item.alpha <= 0.0f) continue;
            Color tint = g->stateTint();
            // A tint alpha of 0.8 under groups at 0.5 draws at 0.4; a result of zero skips the
            // graphic altogether.
            tint.a *= item.alpha;
            if (tint.a <= 0.0f) continue;
            ready.push_back({g, &item, PaintContext{*this, item.rect, g->canvasScale(), tint}});
        }
    // Glyphs first, so every atlas has its final size before texture coordinates are taken.
    std::vector<Font*> fonts;
    for (Ready& r : ready) {
        r.graphic->prepare(r.ctx);
        if (auto* text = dynamic_cast<Text*>(r.graphic))
            if (auto f = text->resolvedFont(); f && std::find(fonts.begin(), fonts.end(), f.get()) == fonts.end())
                fonts.push_back(f.get());
    }
    for (Font* f : fonts) f->flush();

    GraphicMesh mesh;
    for (const Ready& r : ready) {
        mesh.clear();
        r.graphic->populate(mesh, r.ctx);
        if (mesh.indices.empty()) continue;
        // populate writes positions in the widget's own space. The clip needs no conversion, being
        // in screen pixels already.
        for (Vertex2D& v : mesh.vertices) v.position = applyPoint(r.item->toScreen, v.position);
        out.addTriangles(mesh.vertices, mesh.indices, mesh.texture, r.item->clip);
    }
}

// ---------------------------------------------------------------------------------------------
// Presses

Graphic* UiService::raycast(Vec2 p) const {
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer)
        for (auto item = layer->items.rbegin(); item != layer->items.rend(); ++item) {
            Graphic* g = item->graphic.get();
            // Graphics that are no raycast target, or sit under a group that does not block, let
            // the press through to what lies beneath.
            if (!g || !g->raycastTarget || !item->blocksRaycasts || !g->isActiveAndEnabled()) continue;
            if (item->clip && !item->clip->contains(p)) continue;
            if (insideRect(item->toScreen, item->rect, p)) return g;
        }
    return nullptr;
}

Selectable* UiService::owningSelectable(const Graphic& graphic) const {
    // Starts at the graphic's own object, so a label inside a button finds the button. The object
    // holding the nearest Canvas is still searched before the climb stops.
    for (const GameObject* o = &graphic.gameObject(); o; o = o->parent()) {
        for (Selectable* s : o->getComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
        if (o->getComponent<Canvas>()) break;
    }
    return nullptr;
}

Selectable* UiService::selectableAt(Vec2 p) const {
    Graphic* g = raycast(p);
    Selectable* s = g ? owningSelectable(*g) : nullptr;
    // A widget that is not interactable gives null; the search does not go on to widgets beneath
    // it.
    return s && s->isInteractable() ? s : nullptr;
}

// Being inside the widget's rectangle is not enough: if another widget's graphic covers the point,
// this is false.
bool UiService::isOver(const Selectable& widget, Vec2 p) const {
    Graphic* g = raycast(p);
    return g && owningSelectable(*g) == &widget;
}

bool UiService::pointerDown(Vec2 p) {
    if (layoutStale_) updateLayout(); // route the press against what is on screen now
    Selectable* s = selectableAt(p);
    if (!s) return false;
    // Stored before the call, so pressedWidget() already names the widget while it handles the
    // press.
    pressed_ = s;
    s->pointerDown(p);
    return true;
}

void UiService::pointerMove(Vec2 p) {
    // The press stays with its widget even when the pointer leaves it; the flag tells the widget
    // which is the case. The handle yields null once the widget is destroyed, and the move is then
    // ignored.
    if (Selectable* s = pressed_.get()) s->pointerDrag(p, isOver(*s, p));
}

void UiService::pointerUp(Vec2 p, bool cancelled) {
    Selectable* s = pressed_.get();
    // Cleared before the widget is told, so code run by the release already finds no press held.
    pressed_.reset();
    if (s) s->pointerUp(p, isOver(*s, p), cancelled);
}

// ---------------------------------------------------------------------------------------------
// Shared resources

std::vector<std::string> UiService::builtinFontFiles(BuiltinFont which) {
    static const std::string display = "/usr/share/fonts/opentype/cherrybomb/CherryBomb-Regular.otf";
    static const std::string bold = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
    static const std::string regular = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    switch (which) {
    case BuiltinFont::Display: return {display, bold};
    case BuiltinFont::Text: return {bold, regular};
    case BuiltinFont::TextRegular: return {regular, bold};
    }
    // Reached only by a value outside the enumerators.
    return {bold};
}

std::shared_ptr<Font> UiService::builtinFont(BuiltinFont which) {
    auto& slot = fonts_[which];
    if (!slot) slot = Font::open(builtinFontFiles(which), world_.log());
    return slot;
}

std::shared_ptr<Sprite> UiService::cachedSprite(const std::string& key,
                                                const std::function<std::shared_ptr<Sprite>()>& make) {
    auto& slot = sprites_[key];
    // The key alone decides: once a sprite is stored, a different `make` under the same key is not
    // called. If `make` returns null the slot stays empty and the next request tries again.
    if (!slot) slot = make();
    return slot;
}

} // namespace engine::ui
