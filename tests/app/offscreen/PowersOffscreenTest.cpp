// The eight powers drawn for real on the shipped game, as a player sees them: heroes dropped into a
// fight on a save that owns every hero and power, each power fired (the button powers by tapping
// their buttons on the hero's card, the entry powers by landing) and caught mid-effect. Each frame is
// written as a PNG (KELVORA_SCREENS_DIR) and checked for what must be seen in it: the effect's colour
// where the effect is, clearly more of it than in the same place just before the power.
#include "OffscreenGame.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/InputService.h"
#include "engine/input/SyntheticPointer.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiService.h"
#include "game/core/Game.h"
#include "game/core/GameConstants.h"
#include "game/player/Player.h"
#include "game/powers/BouncingShoot.h"
#include "game/powers/Grab.h"
#include "game/powers/LaserEyes.h"
#include "game/powers/Summoning.h"
#include "game/screens/BPower.h"
#include "game/screens/UIHero.h"
#include "game/units/Creature.h"
#include "game/units/Hero.h"
#include "game/world/Map.h"
#include "game/world/Step.h"

namespace {

using engine::Color;
using engine::Vec3;
using Kelvora::Hero;
using Kelvora::Power;

class PowerShots : public kelvora_test::OffscreenGame {
protected:
    void SetUp() override {
        KELVORA_SKIP_UNDER_EMULATION(kTooSlowUnderEmulation);
        // Level 3: a map of several grunts and brutes, past the first map's lesson and before the boss.
        boot([](engine::PreferenceStore& save) {
            save.setInt("LEVEL1", 3);
            for (const char* nick : {"Rowan", "Wren", "Brock", "Vex", "Ozric", "Tarn"}) {
                save.setInt(std::string("HERO") + nick + "1", 1);
                for (int id = 0; id < 3; ++id) save.setInt(std::string("POWER") + nick + std::to_string(id) + "1", 1);
            }
        });
        _created = Hero::OnPowerCreated.connect([this](Hero&, Power& p) { lastCopy = &p; });
        Kelvora::KVBehaviour::game()->setState(Kelvora::Game::States::Playing);
        frames(20);
    }
    Kelvora::Player& player() { return *Kelvora::KVBehaviour::player(); }
    Kelvora::Map& map() { return *Kelvora::KVBehaviour::game()->map(); }

    /// Game steps until `done` holds, at most `limit` seconds, drawing nothing (frames are drawn for
    /// the shots only). Nobody dies meanwhile (see keepEveryoneStanding).
    bool runUntil(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < int(limit * 60.0) && !done(); ++i) {
            keepEveryoneStanding();
            world_->step(1.0 / 60.0);
        }
        return done();
    }
    void wait(double s) {
        runUntil([] { return false; }, s);
    }
    /// Gives every unit of the fight more hit points than the powers take and tops them up, so the
    /// step, its pack and the camera stay while the powers are looked at.
    void keepEveryoneStanding() {
        std::vector<Kelvora::UnitCharacter*> units;
        for (const auto& e : map().currentStep->enemies)
            if (auto* u = e.get()) units.push_back(u);
        for (const auto& h : player().heroes)
            if (auto* u = h.get()) units.push_back(u);
        for (auto* u : units) {
            if (u->isDead()) continue;
            u->maxHPbase = std::max(u->maxHPbase, 1e5f);
            u->setCurrentHP(u->maxHP());
        }
    }

    /// Drops the hero of `nick` on the aimed ground, as its deployment button does.
    Hero& drop(const std::string& nick) {
        const auto* proto = content_->loadTemplate("Heroes/" + nick).getComponent<Hero>();
        EXPECT_NE(proto, nullptr);
        player().SpawnHero(*proto);
        return *player().heroes.back();
    }
    /// drop, then waits for its landing (its entry power) and its card's power buttons.
    Hero& deploy(const std::string& nick) {
        Hero& hero = drop(nick);
        EXPECT_TRUE(runUntil([&] { return buttons(hero).size() == hero.powers.size(); }, 4.0)) << nick << "'s buttons";
        return hero;
    }
    std::vector<Kelvora::BPower*> buttons(const Hero& hero) {
        Kelvora::UIHero* card = hero.uiHero.get();
        if (!card || !card->powersParent) return {};
        return card->powersParent->getComponentsInChildren<Kelvora::BPower>();
    }
    /// Taps power button `id` of `hero`'s card, as a finger does, once it is ready; the copy it made.
    Power& fire(Hero& hero, int id) {
        Kelvora::BPower* button = buttons(hero).at(std::size_t(id));
        EXPECT_TRUE(button->isUnlocked());
        runUntil([&] { return button->bAction->interactable && button->transform().localScale().x > 0.99f; }, 2.0);
        lastCopy.reset();
        world_->services().get<engine::ui::UiService>().updateLayout();
        const auto* rect = button->bAction->gameObject().getComponent<engine::ui::RectTransform>();
        world_->services().get<engine::InputService>().synthetic().tap(rect->screenCenter());
        EXPECT_TRUE(runUntil([&] { return bool(lastCopy); }, 0.5)) << hero.nickName << "'s power " << id << " fired";
        return *lastCopy;
    }

    engine::Camera& camera() {
        auto* c = player().playerCamera->getComponentInChildren<engine::Camera>();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    /// Share of the pixels within `radius` metres of `point` (as the camera sees that distance) whose
    /// colour is within `tolerance` of `colour`.
    float share(const engine::Image& image, const Vec3& point, float radius, Color colour, float tolerance = 0.35f) {
        engine::Camera& cam = camera();
        const Vec3 c = cam.worldToScreenPoint(point);
        const Vec3 edge = cam.worldToScreenPoint(point + cam.transform().right() * radius);
        const engine::Vec2 size = cam.pixelSize();
        const float sx = float(image.width) / size.x, sy = float(image.height) / size.y;
        const float r = std::max(4.0f, std::abs(edge.x - c.x) * sx);
        int inside = 0, matching = 0;
        for (int y = int(c.y * sy - r); y <= int(c.y * sy + r); ++y)
            for (int x = int(c.x * sx - r); x <= int(c.x * sx + r); ++x) {
                if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
                const float dx = float(x) - c.x * sx, dy = float(y) - c.y * sy;
                if (dx * dx + dy * dy > r * r) continue;
                ++inside;
                if (difference(image.pixel(x, y), colour) < tolerance) ++matching;
            }
        return inside ? float(matching) / float(inside) : 0.0f;
    }
    /// The next frame, drawn.
    engine::Image frameNow() {
        frames(1);
        return window_->renderService().captureFrame();
    }
    /// The next frame, drawn and written as screens/<name>.png.
    engine::Image snap(const std::string& name) {
        frames(1);
        return shot(name);
    }
    /// Turns the view as a drag does: `right` degrees to the right, `down` degrees down (the aim
    /// comes nearer the avatar).
    void turn(float right, float down) {
        const float height = float(world_->services().get<engine::Screen>().height);
        player().ApplyDrag({Kelvora::DragPixels(right, height), -Kelvora::DragPixels(down, height)});
        wait(0.1); // the aim follows at the next physics steps
    }
    /// Expects `colour` clearly more present around `point` in `after` than in `before`.
    void expectMore(const char* what, const engine::Image& before, const engine::Image& after, const Vec3& point,
                    float radius, Color colour, float margin = 0.04f) {
        const float was = share(before, point, radius, colour), is = share(after, point, radius, colour);
        EXPECT_GT(is, was + margin) << what << ": " << was << " -> " << is << " of the pixels around it";
    }

    engine::Handle<Power> lastCopy;
    engine::Connection _created;
};

Vec3 feet(const Kelvora::UnitCharacter& u) { return u.transform().position(); }

TEST_F(PowerShots, EachPowerReadsMidEffect) {
    // Ozric lands a few steps short of the pack, as a player aims ahead of a fight, with laser eyes:
    // two red beams from his eyes into the closest enemy, sparks where they stop.
    wait(1.0); // the avatar has taken its place at the first step
    turn(0.0f, 7.0f);
    engine::Image before;
    Hero& ozric = drop("Ozric");
    ASSERT_TRUE(runUntil([&] { return lastCopy && lastCopy->powerID == -1; }, 3.0)) << "the laser eyes on landing";
    auto& laser = dynamic_cast<Kelvora::LaserEyes&>(*lastCopy);
    before = frameNow();
    ASSERT_TRUE(runUntil([&] {
        return laser.lasersOn() && !laser.lasers.empty() && laser.lasers[0] && laser.lasers[0]->gameObject().activeInHierarchy();
    }, 2.0)) << "a beam meets something";
    wait(0.4);
    {
        const engine::Image beams = snap("power-laser");
        ASSERT_TRUE(laser.lasers[0] && laser.fxImpact);
        const engine::LineRenderer& beam = *laser.lasers[0];
        const Vec3 mid = (beam.worldPosition(0) + beam.worldPosition(1)) * 0.5f;
        const Vec3 burn = laser.fxImpact->transform().position() + Vec3(0, 0.9f, 0);
        // In a melee the beams are short and mostly behind the caster: then the burn on the target,
        // whose hot core is drawn over everything, is what shows.
        const float beamWas = share(before, mid, 0.25f, Color::hex(0xFF1A1A)), beamIs = share(beams, mid, 0.25f, Color::hex(0xFF1A1A));
        const float burnWas = share(before, burn, 0.3f, Color::hex(0xFFF0C0), 0.25f);
        const float burnIs = share(beams, burn, 0.3f, Color::hex(0xFFF0C0), 0.25f);
        EXPECT_TRUE(beamIs > beamWas + 0.015f || burnIs > burnWas + 0.008f)
            << "the beam's middle: " << beamWas << " -> " << beamIs << "; the burn: " << burnWas << " -> " << burnIs;
    }
    const engine::Handle<Kelvora::LaserEyes> gaze(&laser);
    ASSERT_TRUE(runUntil([&] { return !gaze.get(); }, 3.0)) << "the gaze ends";

    // Ozric's spirit wolves, aimed between him and the pack: a violet portal at the aim point, wolves
    // stepping out of it.
    turn(0.0f, -4.0f);
    before = frameNow();
    auto& wolves = dynamic_cast<Kelvora::Summoning&>(fire(ozric, 0));
    wait(1.5);
    {
        ASSERT_NE(wolves.portal(), nullptr);
        const Vec3 portal = wolves.portal()->transform().position();
        const auto creatures = map().gameObject().getComponentsInChildren<Kelvora::Creature>();
        EXPECT_GE(creatures.size(), 2u) << "wolves out of the portal";
        const engine::Image summon = snap("power-summon");
        expectMore("the portal and its smoke", before, summon, portal, 1.5f, Color::hex(0x8A5CFF), 0.01f);
        expectMore("a wolf", before, summon, creatures.front()->transform().position() + Vec3(0, 0.5f, 0), 0.6f, Color::hex(0x6FD6FF), 0.01f);
    }

    // Brock lands in the pack with his earthquake: the orange shockwave ring spreads around him.
    turn(0.0f, -3.0f);
    before = frameNow();
    Hero& brock = drop("Brock");
    ASSERT_TRUE(runUntil([&] { return lastCopy && lastCopy->powerID == -1; }, 3.0)) << "the earthquake on landing";
    wait(0.3);
    {
        const engine::Image zone = snap("power-zone");
        expectMore("the earthquake's ring", before, zone, feet(brock), 3.6f, Color::hex(0xFF6A1A));
    }
    brock.Die(); // a free place on the field for the others

    // From here on the heroes land a few steps short of the pack again.
    turn(0.0f, 7.0f);
    // Tarn's spear hook: the hook flies out on its line, catches the closest enemy and yanks it in.
    Hero& tarn = deploy("Tarn");
    before = frameNow();
    auto& hook = dynamic_cast<Kelvora::Grab&>(fire(tarn, 0));
    wait(1.3);
    ASSERT_NE(hook.target(), nullptr) << "the hook caught someone";
    {
        const engine::Image grab = snap("power-grab");
        expectMore("the shackles on the caught enemy", before, grab, feet(*hook.target()) + Vec3(0, 1, 0), 0.9f,
                   Color::hex(0xFFD21F), 0.02f);
    }
    tarn.Die();

    // Rowan: his valor (a gold aura, flames and eyes), and while it burns the war cry that freezes the
    // whole step (one button cooling down while the other fires).
    Hero& rowan = deploy("Rowan");
    wait(1.0); // his landing strike's ring is gone
    before = frameNow();
    fire(rowan, 0);
    wait(1.4);
    {
        const engine::Image fury = snap("power-fury");
        expectMore("the valor's aura", before, fury, feet(rowan) + Vec3(0, 1, 0), 1.2f, Color::hex(0xFFC21A), 0.01f);
    }
    before = frameNow();
    fire(rowan, 1);
    wait(0.6);
    {
        const engine::Image stun = snap("power-stun");
        int starred = 0, stunned = 0;
        for (const auto& e : map().currentStep->enemies) {
            Kelvora::UnitCharacter* u = e.get();
            if (!u || u->isDead() || u->stunsApplied() == 0) continue;
            ++stunned;
            const Vec3 head = feet(*u) + Vec3(0, 1.9f, 0);
            if (share(stun, head, 0.6f, Color::hex(0xFFD21F)) > share(before, head, 0.6f, Color::hex(0xFFD21F)) + 0.03f)
                ++starred;
        }
        EXPECT_GE(stunned, 2) << "the war cry freezes the whole step";
        EXPECT_GE(starred, 1) << "stars over the stunned heads (" << stunned << " stunned)";
    }

    // Wren, aimed to the right of the fight: the ricochet bolt flying from enemy to enemy, then three
    // waves of arrow rain.
    turn(12.0f, 0.0f);
    Hero& wren = deploy("Wren");
    before = frameNow();
    auto& ricochet = dynamic_cast<Kelvora::BouncingShoot&>(fire(wren, 0));
    ASSERT_TRUE(runUntil([&] { return ricochet.missile() != nullptr; }, 1.5)) << "the bolt is thrown";
    wait(0.15);
    {
        const engine::Image bounce = snap("power-bounce");
        ASSERT_NE(ricochet.missile(), nullptr);
        const Vec3 bolt = ricochet.missile()->transform().position();
        // Its halo in the hero's cyan, or its hot core, which shows through the bodies it flies among.
        const auto seen = [&](const engine::Image& image) {
            return std::max(share(image, bolt, 0.5f, Color::hex(0x22D3F5)), share(image, bolt, 0.5f, Color::hex(0xC8F8FF), 0.2f));
        };
        EXPECT_GT(seen(bounce), seen(before) + 0.01f) << "the ricochet bolt: " << seen(before) << " -> " << seen(bounce);
    }
    wait(0.5);
    before = frameNow();
    fire(wren, 1);
    wait(1.1);
    {
        const engine::Image rain = snap("power-projectiles");
        std::vector<Vec3> inFlight; // the first wave's shots ride under the units they home onto
        map().gameObject().forEachInHierarchy([&](engine::GameObject& o) {
            if (o.name() == "StarShot" && o.activeInHierarchy()) inFlight.push_back(o.transform().position());
        });
        ASSERT_FALSE(inFlight.empty()) << "a wave in flight";
        int seen = 0;
        for (const Vec3& p : inFlight)
            if (share(rain, p, 0.4f, Color::hex(0x22D3F5)) > share(before, p, 0.4f, Color::hex(0x22D3F5)) + 0.05f) ++seen;
        EXPECT_GE(seen, 1) << "of " << inFlight.size() << " star shots in flight";
    }
}

} // namespace
