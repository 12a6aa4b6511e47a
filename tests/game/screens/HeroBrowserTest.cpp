// The home screen's hero browser on the shipped content: browsing wraps both ways, one model turns at
// a time and its name, level, role and lock follow it, the 3D view falls back to portraits when its
// render texture cannot be made; and a model list that does not match the registry is refused at load.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../spine/GameFixture.h"
#include "ScreensFixture.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/core/Screen.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/player/Cam.h"
#include "game/screens/Display3DModelInUI.h"
#include "game/screens/HeroDisplayModel.h"
#include "game/screens/MenuHeroUpgrade.h"
#include "game/units/HeroManager.h"

namespace screens_test {
namespace {

using Kelvora::Display3DModelInUI;
using Kelvora::MenuHeroUpgrade;

// Boots the shipped main scene, taps the browser's buttons and compares the browser's index, the
// view's index and the active models after each tap. The browser keeps the index, the view keeps
// the models in the same order, and the camera's target and the picture on screen share the view's
// texture. The helpers dereference the running game's objects, so a test has to boot before it
// calls them. A second fixture writes a small stage of its own for each model list and reads the
// error text that loading it gives.
class HeroBrowser : public MainSceneWorld {
protected:
    MenuHeroUpgrade& browser() { return *game().menuHome->menuHeroUpgrade; }
    Display3DModelInUI& view() { return *browser().displayModel; }
    // Reads each model's own active flag, so a hidden parent does not lower the count.
    int modelsShown() {
        int n = 0;
        for (const auto& m : view().heroes) n += m->activeSelf() ? 1 : 0;
        return n;
    }
    // Looks the browser's index up among the view's models, so the answer is right only while both
    // use one order. The reference follows the index at the time of the call; call again after a
    // tap.
    const Kelvora::Hero& heroShown() { return *view().modelAt(browser().currentIndex())->hero; }
};

TEST_F(HeroBrowser, NextAndPreviousGoRoundEveryHeroOfTheRegistryWrappingAtBothEnds) {
    boot();
    const auto& registry = Kelvora::HeroManager::Instance->heroes;
    ASSERT_EQ(view().heroes.size(), registry.size());
    const int last = int(registry.size()) - 1;
    EXPECT_EQ(browser().currentIndex(), 0);
    EXPECT_EQ(view().currentIndex(), 0);
    EXPECT_EQ(modelsShown(), 1);

    // Both wraps are tested first, from index 0: back to the last, then forward to 0 again. The
    // loop below relies on that return, as its first tap has to land on index 1.
    tap(browser().bPrevious.get());
    EXPECT_EQ(browser().currentIndex(), last) << "previous on the first shows the last";
    EXPECT_EQ(view().currentIndex(), last);
    EXPECT_TRUE(view().heroes[std::size_t(last)]->activeSelf());
    EXPECT_EQ(modelsShown(), 1);

    tap(browser().bNext.get());
    EXPECT_EQ(browser().currentIndex(), 0) << "next on the last shows the first";
    for (int i = 1; i <= last; ++i) {
        tap(browser().bNext.get());
        EXPECT_EQ(view().currentIndex(), i);
        EXPECT_EQ(heroShown().nickName, registry[std::size_t(i)]->nickName) << "the browser follows the registry's order";
        EXPECT_EQ(modelsShown(), 1);
    }
}

TEST_F(HeroBrowser, TheShownHeroTurnsIdlesAndIsNamedWithItsLevelAndRoleAndLockedOnesAreDarkened) {
    // The level is stored before the game boots, so the label has to come from the saved value and
    // not from a default of 1.
    bootWith({540, 1170, "", [](engine::PreferenceStore& prefs) { prefs.setInt("HEROLEVELRowan1", 7); }});
    Kelvora::HeroDisplayModel& rowan = *view().modelAt(0);
    EXPECT_EQ(browser().tName->text, "Rowan");
    EXPECT_EQ(browser().tLevel->text, "Lvl.7");
    EXPECT_EQ(browser().tRole->text, "Knight");
    EXPECT_FALSE(browser().lockedHero->activeSelf());
    EXPECT_FALSE(rowan.isDarkened());

    // A copy, not a reference, or the comparison would set the rotation against itself.
    // inverse(before) * after is the turn made in between, and its angle does not depend on the
    // axis.
    const engine::Quat before = rowan.transform().rotation();
    frames(30);
    EXPECT_GT(engine::degrees(glm::angle(glm::inverse(before) * rowan.transform().rotation())), 5.0f) << "it turns";
    const auto* animator = rowan.gameObject().getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_NE(rowan.gameObject().findChild(Kelvora::HeroDisplayModel::kFigureChild), nullptr) << "the hero's figure";
    EXPECT_EQ(rowan.gameObject().getComponent<Kelvora::Hero>(), nullptr) << "and none of its behaviour";

    // Brock is not owned at the start: shown too, darkened, under a lock.
    tap(browser().bNext.get());
    // Two taps from index 0 lead to index 2, the model that the checks below ask for by number.
    tap(browser().bNext.get());
    ASSERT_EQ(heroShown().nickName, "Brock");
    EXPECT_TRUE(browser().lockedHero->activeSelf());
    EXPECT_TRUE(view().modelAt(2)->isDarkened());
    EXPECT_EQ(browser().tRole->text, "Brute");

    // Freed later: the next visit of the home screen shows it owned.
    Kelvora::KVBehaviour::dataManager()->UnlockHero("Brock");
    // The unlock is made with the home screen up, and the label is read only after leaving and
    // coming back. Each state gets two frames to take effect.
    game().setState(Game::States::Playing);
    frames(2);
    game().setState(Game::States::Home);
    frames(2);
    EXPECT_FALSE(browser().lockedHero->activeSelf());
    EXPECT_FALSE(view().modelAt(2)->isDarkened());
}

TEST_F(HeroBrowser, TheUiCameraDrawsIntoTheViewsTextureOnlyWhileTheHomeScreenIsUp) {
    boot();
    engine::Camera& camera = *Kelvora::KVBehaviour::cam()->kvCameraUI;
    ASSERT_TRUE(view().renderTexture);
    EXPECT_TRUE(view().renderTexture->hasDepth());
    // One texture in three places: the camera draws into it and the interface shows it. If either
    // held another one, the view would show a stale or empty picture.
    EXPECT_EQ(camera.targetTexture, view().renderTexture);
    EXPECT_EQ(browser().heroRender->texture, view().renderTexture);
    EXPECT_TRUE(camera.enabled());
    tap(game().menuHome->bPlay.get());
    ASSERT_EQ(game().state(), Game::States::Playing);
    EXPECT_FALSE(camera.enabled());
}

// The view's texture is as big as the view is shown, from the first frame: the smallest power of two
// that covers its longest side on screen, up to 1024; a new screen size brings a new texture.
TEST_F(HeroBrowser, TheViewsTextureIsSizedToTheViewOnScreenFromTheFirstFrame) {
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{360, 780}, Case{540, 1170}, Case{720, 1560}, Case{1248, 2688}, Case{2160, 4680}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        boot(c.width, c.height);
        // The shared pointer keeps the first texture alive, so a replacement could not get the
        // same address and pass for it in the "made once" check.
        const std::shared_ptr<engine::Texture> first = view().renderTexture;
        ASSERT_TRUE(first);
        const engine::PixelRect shown =
            browser().heroRender->gameObject().getComponent<engine::ui::RectTransform>()->screenBounds();
        const float side = std::max(shown.width, shown.height);
        // A view that is not laid out yet would have no size, and the comparisons below would mean
        // nothing.
        ASSERT_GT(side, 50.0f);
        const int size = first->width();
        EXPECT_EQ(first->height(), size);
        // A power of two has a single bit set, and size - 1 sets just the bits below it: 256 & 255
        // is 0, while 300 & 299 is 296.
        EXPECT_EQ(size & (size - 1), 0) << size << " is a power of two";
        // At the 1024 cap the texture may be smaller than the view, so covering it is asked only
        // below the cap.
        if (size < 1024) {
            EXPECT_GE(float(size), side) << "covers the view";
        }
        // Half the size has to fall short of the view: for 200 pixels, 256 passes because 128
        // would not cover it. Sizes up to 128 are exempt, so a small view may have a texture
        // larger than it needs.
        if (size > 128) {
            EXPECT_LT(float(size) / 2, side) << "no larger than that";
        }
        frames(3);
        EXPECT_EQ(view().renderTexture, first) << "made once";
        EXPECT_EQ(Kelvora::KVBehaviour::cam()->kvCameraUI->targetTexture, first);
        EXPECT_EQ(browser().heroRender->texture, first);
    }
    world->services().get<engine::Screen>().resize(360, 780); // from the last, largest screen
    // Six frames include at least one layout whatever the frame count was at the resize. The view
    // is then 200 pixels, for which 128 is too small and 256 is the next power.
    frames(6); // a headless game lays its screen out every fourth frame
    EXPECT_EQ(view().renderTexture->width(), 256) << "a 200-pixel view";
    // The camera and the picture must both have moved to the new texture, not just the view.
    EXPECT_EQ(Kelvora::KVBehaviour::cam()->kvCameraUI->targetTexture, view().renderTexture);
    EXPECT_EQ(browser().heroRender->texture, view().renderTexture);
}

TEST_F(HeroBrowser, ARenderTextureTheGpuCannotMakeGivesWayToTheHerosPortraitWithALogLine) {
    boot();
    // Set before the failure is provoked, so that a message at warning level is not filtered out
    // before the capture can hold it.
    world->log().setMinimumLevel(engine::LogLevel::Warning);
    engine::LogCapture log(world->log());
    view().renderTexture->markTargetFailed(); // what the renderer does when the framebuffer cannot be made
    // The mark only records the failure; the view gets two frames to notice it and switch.
    frames(2);
    EXPECT_TRUE(view().showsPortraits());
    EXPECT_TRUE(log.contains("render texture cannot be made")) << "said once";
    engine::ui::RawImage& image = *browser().heroRender;
    EXPECT_EQ(image.texture, heroShown().iHero->texture);
    tap(browser().bNext.get());
    EXPECT_EQ(image.texture, heroShown().iHero->texture) << "browsing shows each hero's portrait";
    EXPECT_FALSE(Kelvora::KVBehaviour::cam()->kvCameraUI->enabled()) << "nothing draws into the lost texture";
}

// ---------------------------------------------------------------------------------------------
// Load rules, on content written by the test.

class HeroBrowserContent : public kelvora_test::GameFixture {
protected:
    // fxDie names the Fx/Puff template that writeStage writes, so rename both together.
    static std::string hero(const std::string& nick) {
        return R"({"components": [{"type": "Hero", "nickName": ")" + nick + R"(", "maxHPbase": 10, "speed": 3, "fxDie": "Fx/Puff"},
                                   {"type": "NavMeshAgent"}, {"type": "Animator"}],
                   "children": [{"name": "Model"}]})";
    }
    // The nickname serves twice: as the object's name, which the stage's "./Models/" paths look
    // up, and as the hero's path. It therefore has to be one of the heroes written below.
    static std::string model(const std::string& nick) {
        return R"({"name": ")" + nick + R"(", "components": [{"type": "HeroDisplayModel", "hero": "Heroes/)" + nick +
               R"(", "roleKey": "ROLE_X"}]})";
    }
    /// A stage whose models show `nicks`, against a registry of A and B.
    void writeStage(const std::vector<std::string>& nicks) {
        std::string children, list;
        // Builds the child objects and the list of paths side by side. {"B", "A"} gives the
        // children B and A and the list "./Models/B", "./Models/A"; a nickname given twice appears
        // twice in both.
        for (std::size_t i = 0; i < nicks.size(); ++i) {
            children += (i ? ", " : "") + model(nicks[i]);
            list += std::string(i ? ", " : "") + "\"./Models/" + nicks[i] + "\"";
        }
        writeContent({{"Fx/Puff", "{}"},
                      {"Scenes/Empty", R"({"children": []})"},
                      {"Heroes/A", hero("A")},
                      {"Heroes/B", hero("B")},
                      {"Heroes/C", hero("C")},
                      {"Roster/Registry", R"({"components": [{"type": "HeroManager", "heroes": ["Heroes/A", "Heroes/B"]}]})"},
                      {"UI/Stage", R"({"components": [{"type": "Display3DModelInUI", "registry": "Roster/Registry", "heroes": [)" +
                                       list + R"(]}], "children": [{"name": "Models", "children": [)" + children + "]}]}"}});
        boot("Scenes/Empty"); // the stage is loaded on its own
    }
    // Returns the load error's text, or an empty string when the stage loads. Only ContentError is
    // caught; another exception would fail the test. Needs writeStage first, which boots the game
    // whose content is used.
    std::string refusal() {
        try {
            content_->loadTemplate("UI/Stage");
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(HeroBrowserContent, AModelListThatDoesNotMatchTheRegistrysHeroesIsRefusedWithTheFileAndWhere) {
    struct Case {
        std::vector<std::string> models;
        const char* said;
    };
    const Case cases[] = {
        {{"A"}, "has no model of the registry's hero 'B'"},
        {{"A", "B", "C"}, "shows hero 'C' at heroes[2], which the registry does not list"},
        {{"A", "A", "B"}, "shows hero 'A' twice (again at heroes[1])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        writeStage(c.models);
        const std::string error = refusal();
        EXPECT_NE(error.find("UI/Stage.json"), std::string::npos) << error;
        EXPECT_NE(error.find("Display3DModelInUI"), std::string::npos) << error;
        EXPECT_NE(error.find(c.said), std::string::npos) << error;
        // Ends this case's game so the next writeStage can write and boot afresh. The stage after
        // the loop is left to the fixture's own teardown.
        TearDown();
    }
    writeStage({"B", "A"});
    EXPECT_EQ(refusal(), "") << "the registry's heroes, each once, in any browsing order";
}

} // namespace
} // namespace screens_test
