// The hero roster as the shipped scene uses it: every hero template is registered once and has one
// deployment button, each in a layout slot of its own, with the tutorial on a starting hero.
#include <filesystem>
#include <map>

#include "ScreensFixture.h"
#include "game/units/HeroManager.h"

using namespace screens_test;

namespace {

namespace fs = std::filesystem;

/// Resource paths ("Heroes/Rowan") of the hero templates on disk.
std::vector<std::string> heroTemplates() {
    // The folder is read flat, so files in a subfolder are not counted. A missing folder makes
    // directory_iterator throw, which fails the test rather than giving an empty list.
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(fs::path(KELVORA_ASSET_DIR) / "Heroes"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            out.push_back("Heroes/" + entry.path().stem().string());
    // The file system hands entries over in no set order; sorting gives the same order of checks
    // and messages on each run.
    std::sort(out.begin(), out.end());
    return out;
}

class HeroRoster : public MainSceneWorld {};

TEST_F(HeroRoster, EveryHeroTemplateIsRegisteredOnceWithOneDeploymentButton) {
    boot();
    const Kelvora::HeroManager* registry = Kelvora::HeroManager::Instance.get();
    ASSERT_NE(registry, nullptr);
    const auto paths = heroTemplates();
    ASSERT_FALSE(paths.empty());
    // Counts are keyed by component address, not by name. The test therefore also relies on
    // loadTemplate handing out the very object that the registry and the buttons refer to: a
    // second copy of a hero would leave its count at 0.
    std::map<const Kelvora::Hero*, int> registered, buttons;
    for (const auto& h : registry->heroes) ++registered[h.get()];
    for (const auto& b : menu().bHeroes) ++buttons[b->hero.get()];
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // Reading a count with operator[] below adds a 0 for a hero nobody listed, so a forgotten
        // template shows up as 0 against 1.
        const auto* hero = content->loadTemplate(path).getComponent<Kelvora::Hero>();
        ASSERT_NE(hero, nullptr);
        EXPECT_EQ(registered[hero], 1) << "registered in the hero manager once";
        EXPECT_EQ(buttons[hero], 1) << "one deployment button";
    }
    // The loop proves that each file has its entry; equal sizes prove the reverse. With 7 files
    // and 8 entries, every file could still count 1 while the eighth entry belongs to none of
    // them.
    EXPECT_EQ(registry->heroes.size(), paths.size()) << "the registry holds hero templates only";
    EXPECT_EQ(menu().bHeroes.size(), paths.size()) << "every button deploys a hero template";
}

TEST_F(HeroRoster, EachButtonSitsInItsOwnSlotAndTheTutorialButtonBelongsToAStartingHero) {
    boot();
    int tutorials = 0, starters = 0;
    for (const auto& handle : menu().bHeroes) {
        const Kelvora::BHero& b = *handle;
        SCOPED_TRACE(b.gameObject().hierarchyPath());
        // This one is an ASSERT because the lines below dereference the slot.
        ASSERT_NE(b.slot.get(), nullptr) << "a slot keeps the button's place while it is used";
        EXPECT_EQ(b.gameObject().parent(), b.slot.get()) << "the slot holds the button";
        EXPECT_EQ(b.slot->parent(), menu().MenuControls.get()) << "the slot is a cell of the controls' layout";
        // Two buttons sharing a slot would both have the right parent, so the child count is what
        // proves that the slot is the button's own.
        EXPECT_EQ(b.slot->childCount(), 1u);
        starters += b.unlockByDefault ? 1 : 0;
        if (b.isTutorialButton) {
            ++tutorials;
            EXPECT_TRUE(b.unlockByDefault) << "a new player has the button the first level teaches";
        }
    }
    // Exactly one tutorial button is wanted, whereas the number of starting heroes is free as long
    // as it is not zero.
    EXPECT_EQ(tutorials, 1);
    EXPECT_GE(starters, 1) << "a new player can deploy someone";
}

} // namespace
