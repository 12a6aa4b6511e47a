// The drag rule through the real input path: pointer events pushed into the engine's input service
// reach the player controller's pan recogniser, which turns the avatar only while an attempt is
// played and control is on, by 10 reference pixels per degree.
#include "GameFixture.h"

#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "game/player/Character.h"
#include "game/player/Player.h"

using namespace kelvora_test;
using Kelvora::Game;
using engine::Vec2;

namespace {

class PanInput : public GameFixture {
protected:
    void SetUp() override {
        std::map<std::string, std::string> files{{"Maps/MapCount", R"({"numberMaps": 1})"}, {"Maps/Map0", mapJson(2)}};
        files["Scenes/Test"] = sceneJson(0);
        writeContent(files);
        boot();
        // Half the reference height: one screen pixel is two reference pixels.
        world_->services().get<engine::Screen>().resize(620, 1344);
        run(2.0 / 60.0);
    }
    Kelvora::Player& player() { return *Kelvora::KVBehaviour::player(); }
    engine::Transform& avatar() { return player().Character()->transform(); }
    engine::SyntheticPointer& finger() { return world_->services().get<engine::InputService>().synthetic(); }

    /// A drag of `by` screen pixels (y down, as screens count) from the middle of the screen, in
    /// several moves. Returns whether the controller saw the finger down while it moved.
    bool drag(Vec2 by) {
        const Vec2 from{310, 672};
        finger().drag(from, from + by, 5);
        run(2.0 / 60.0);
        const bool down = player().panDown();
        run(8.0 / 60.0);
        EXPECT_FALSE(player().panDown()) << "the release ends the drag";
        return down;
    }
    float yaw() { return avatar().localEulerAngles().y; }
    float pitch() { return avatar().localEulerAngles().x; }
};

TEST_F(PanInput, OutsideAnAttemptADragDoesNothingAtAll) {
    ASSERT_EQ(game().state(), Game::States::Home);
    EXPECT_FALSE(drag({100, -100}));
    EXPECT_NEAR(yaw(), 0.0f, 1e-4f);
    EXPECT_NEAR(pitch(), 0.0f, 1e-4f);
}

TEST_F(PanInput, WithControlOffADragStartsButTurnsNothing) {
    game().setState(Game::States::Playing);
    run(1.0 / 60.0);
    player().SetControl(false, -1.0f);
    EXPECT_TRUE(drag({100, -100})) << "the drag itself is seen";
    EXPECT_NEAR(yaw(), 0.0f, 1e-4f);
    EXPECT_NEAR(pitch(), 0.0f, 1e-4f);
    player().SetControl(true, -1.0f);
    EXPECT_TRUE(drag({100, 0}));
    EXPECT_NEAR(yaw(), 20.0f, 1e-3f) << "control back: the next drag turns";
}

TEST_F(PanInput, WhilePlayingTenReferencePixelsTurnOneDegreeAndDraggingUpRaisesTheAim) {
    game().setState(Game::States::Playing);
    run(1.0 / 60.0);
    struct Step {
        const char* what;
        Vec2 drag;
        float yaw, pitch;
    };
    const Step steps[] = {
        {"100 px right: 200 reference px", {100, 0}, 20, 0},
        {"50 px left", {-50, 0}, 10, 0},
        {"100 px up looks up 20 degrees", {0, -100}, 10, 340},
        {"300 px down passes level and stops at 40 down", {0, 300}, 10, 40},
        {"a diagonal turns both ways at once", {-40, -60}, 2, 28},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_TRUE(drag(s.drag));
        EXPECT_NEAR(yaw(), s.yaw, 1e-3f);
        EXPECT_NEAR(pitch(), s.pitch, 1e-3f);
    }
}

} // namespace
