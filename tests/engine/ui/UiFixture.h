#pragma once
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputService.h"
#include "engine/input/PanRecognizer.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiService.h"

/// A world with input and UI on a 540 × 1170 portrait screen, and helpers to build screens in code.
struct UiFixture : ::testing::Test {
    engine::World world;
    engine::Screen& screen = world.services().emplace<engine::Screen>();
    engine::ui::UiService& ui = engine::ui::installUi(world);
    engine::InputService& input = world.services().get<engine::InputService>();

    static constexpr double kFrame = 1.0 / 60;

    /// A canvas without scaler: one canvas unit is one screen pixel.
    engine::GameObject& makeCanvas(const std::string& name = "Canvas", int sortOrder = 0) {
        engine::GameObject& o = world.createObject(name);
        o.addComponent<engine::ui::RectTransform>();
        o.addComponent<engine::ui::Canvas>().sortOrder = sortOrder;
        return o;
    }
    /// A point-anchored box at the parent's centre, `center` offset (y up) and `size` canvas units.
    engine::GameObject& makeBox(const std::string& name, engine::GameObject& parent, engine::Vec2 center,
                                engine::Vec2 size) {
        engine::GameObject& o = world.createObject(name, &parent);
        auto& rt = o.addComponent<engine::ui::RectTransform>();
        rt.anchoredPosition = center;
        rt.sizeDelta = size;
        return o;
    }
    engine::GameObject& makeImage(const std::string& name, engine::GameObject& parent, engine::Vec2 center,
                                  engine::Vec2 size, engine::Color color = engine::Color::white()) {
        engine::GameObject& o = makeBox(name, parent, center, size);
        o.addComponent<engine::ui::Image>().color = color;
        return o;
    }
    /// Screen pixel of a canvas point given from the screen centre (canvas without scaler, y up).
    engine::Vec2 pixelAt(engine::Vec2 fromCenter) const {
        return {screen.width * 0.5f + fromCenter.x, screen.height * 0.5f - fromCenter.y};
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.step(kFrame);
    }
    engine::DrawList2D draw() {
        engine::DrawList2D list;
        ui.buildDrawList(list);
        return list;
    }
};
