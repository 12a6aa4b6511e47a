// Cost of the UI's per-frame work on a busy screen: layout of every canvas, the draw list, and a
// press hit test. Run by hand: build-…/bench/ui/bench_ui (a Release build gives meaningful numbers).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteShapes.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiService.h"

using namespace engine;
using namespace engine::ui;

namespace {

/// A scrolling shop-like grid: `cards` cards of a rounded panel, an icon, a price text and a button.
struct BusyScreen {
    // Holds the canvas and cards that `ui` works on, so the benchmarks can use `ui` only while
    // this struct is alive.
    World world;
    UiService* ui = nullptr;

    // Runs before the timed loop, so building the screen is left out of the figures. The library
    // may call a benchmark function several times to settle its iteration count, and each call
    // builds a fresh screen.
    explicit BusyScreen(int cards) {
        world.services().emplace<Screen>().resize(1080, 2340);
        ui = &installUi(world);
        GameObject& canvas = world.createObject("Canvas");
        canvas.addComponent<RectTransform>();
        canvas.addComponent<Canvas>();
        canvas.addComponent<CanvasScaler>();
        GameObject& grid = world.createObject("Grid", &canvas);
        grid.addComponent<RectTransform>().stretchToParent();
        auto& g = grid.addComponent<GridLayoutGroup>();
        g.cellSize = {280, 360};
        g.spacing = {20, 20};
        // Both sprites are made once and shared by the cards, so more cards add objects and
        // widgets but no new shapes.
        auto panel = SpriteShapes::roundedRect(40);
        auto dot = SpriteShapes::circle(64);
        for (int i = 0; i < cards; ++i) {
            GameObject& card = world.createObject("Card" + std::to_string(i), &grid);
            card.addComponent<RectTransform>();
            auto& bg = card.addComponent<engine::ui::Image>();
            bg.sprite = panel;
            bg.type = engine::ui::Image::Type::Sliced;
            card.addComponent<Button>();
            GameObject& icon = world.createObject("Icon", &card);
            icon.addComponent<RectTransform>().sizeDelta = {160, 160};
            icon.addComponent<engine::ui::Image>().sprite = dot;
            GameObject& price = world.createObject("Price", &card);
            auto& prt = price.addComponent<RectTransform>();
            prt.anchoredPosition = {0, -130};
            prt.sizeDelta = {260, 70};
            auto& t = price.addComponent<Text>();
            // Gives each card its own digits: with 24 cards the prices run from 0 to 2300.
            t.setInt(100 * i);
            t.fontSize = 54;
            t.outlineWidth = 4;
            t.alignment = Alignment::MiddleCenter;
        }
        world.step(1.0 / 60); // glyphs rendered, layouts cached
        DrawList2D warm;
        ui->buildDrawList(warm);
    }
};

void BM_Layout(benchmark::State& state) {
    BusyScreen s(int(state.range(0)));
    // Nothing on the screen changes between rounds, so this is the cost of a layout pass over a
    // settled screen.
    for (auto _ : state) s.ui->updateLayout();
    // Counts cards as items, so the report shows cards per second and the 24 and 96 card runs can
    // be compared directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Layout)->Arg(24)->Arg(96);

void BM_DrawList(benchmark::State& state) {
    BusyScreen s(int(state.range(0)));
    // Declared outside the loop so that constructing the list is not timed.
    DrawList2D list;
    for (auto _ : state) {
        list.clear();
        s.ui->buildDrawList(list);
        // Marks the vertex pointer as used, so the optimiser cannot drop the work that produced
        // it.
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawList)->Arg(24)->Arg(96);

void BM_HitTest(benchmark::State& state) {
    BusyScreen s(int(state.range(0)));
    // Screen positions on the 1080 by 2340 screen: near two opposite corners, the exact centre,
    // and close to the left edge at the far end.
    const Vec2 points[] = {{100, 100}, {540, 1170}, {1000, 2300}, {5, 2330}};
    std::size_t i = 0;
    // Cycles through the points so one lucky position does not decide the result. The 4 must match
    // the length of `points`.
    for (auto _ : state) benchmark::DoNotOptimize(s.ui->selectableAt(points[i++ % 4]));
}
BENCHMARK(BM_HitTest)->Arg(24)->Arg(96);

} // namespace

BENCHMARK_MAIN();
