/*
 * Prepares an empty world to hold the game by registering component types and asset kinds and
 * installing the engine modules, in one fixed sequence. The larger function settles the audio
 * output from the options, installs the engine modules, then the Kitbase framework, and calls the
 * smaller one last. What is set up lands in the world's component registry and services or in the
 * content library, since nothing is kept here between calls. Both functions have to run before
 * content that uses these types is loaded.
 */
#include "game/GameModule.h"

#include "engine/anim/AnimationModule.h"
#include "engine/assets/ContentLibrary.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/nav/NavigationModule.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/ParticleSimulation.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiService.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/DataManager.h"
#include "game/core/Game.h"
#include "game/core/GameMusic.h"
#include "game/core/MapCount.h"
#include "game/core/ResourcesManager.h"
#include "game/player/Cam.h"
#include "game/player/Character.h"
#include "game/player/Player.h"
#include "game/powers/BouncingShoot.h"
#include "game/powers/Fury.h"
#include "game/powers/Grab.h"
#include "game/powers/LaserEyes.h"
#include "game/powers/MultiProjectiles.h"
#include "game/powers/Power.h"
#include "game/powers/Stun.h"
#include "game/powers/Summoning.h"
#include "game/powers/ZoneAttack.h"
#include "game/screens/BHero.h"
#include "game/screens/BPower.h"
#include "game/screens/CoinFlight.h"
#include "game/screens/ConfirmDialog.h"
#include "game/screens/DamageNumbers.h"
#include "game/screens/DarkBossHPBar.h"
#include "game/screens/Display3DModelInUI.h"
#include "game/screens/HeroDisplayModel.h"
#include "game/screens/HeroRecapSlot.h"
#include "game/screens/HeroRecapUI.h"
#include "game/screens/MenuGame.h"
#include "game/screens/MenuHeroUpgrade.h"
#include "game/screens/MenuHome.h"
#include "game/screens/MenuLose.h"
#include "game/screens/MenuWin.h"
#include "game/screens/SkillRecapSlot.h"
#include "game/screens/TrainingBadge.h"
#include "game/screens/TutorialManager.h"
#include "game/screens/UIHero.h"
#include "game/screens/UIMoney.h"
#include "game/units/AnimationEvent.h"
#include "game/units/Creature.h"
#include "game/units/DarkHero.h"
#include "game/units/Enemy.h"
#include "game/units/LevitationAnimation.h"
#include "game/units/Hero.h"
#include "game/units/HeroManager.h"
#include "game/units/Hostage.h"
#include "game/world/Map.h"
#include "game/world/Step.h"
#include "kitbase/KitbaseModule.h"

namespace Kelvora {

void installGameTypes(engine::World& world, engine::ContentLibrary& content) {
    auto& r = world.components();
    // A new game component class needs its own line in this list, or the world's registry won't
    // know the type when content names it.
    r.add<Game>();
    r.add<GameMusic>();
    r.add<AutoPlayer>();
    r.add<DataManager>();
    r.add<ResourcesManager>();
    r.add<Map>();
    r.add<Step>();
    r.add<Player>();
    r.add<Character>();
    r.add<Cam>();
    r.add<Hero>();
    r.add<HeroManager>();
    r.add<DarkHero>();
    r.add<Hostage>();
    r.add<Enemy>();
    r.add<AnimationEvent>();
    r.add<LevitationAnimation>();
    r.add<Creature>();
    // The bot tells powers apart by component type name, so a power added here shows up in its
    // totals only if its own list of power classes names it too.
    r.add<Power>();
    r.add<ZoneAttack>();
    r.add<Stun>();
    r.add<BouncingShoot>();
    r.add<MultiProjectiles>();
    r.add<Fury>();
    r.add<Grab>();
    r.add<Summoning>();
    r.add<LaserEyes>();
    r.add<BPower>();
    r.add<UIHero>();
    r.add<BHero>();
    r.add<ConfirmDialog>();
    r.add<MenuGame>();
    r.add<DarkBossHPBar>();
    r.add<UIMoney>();
    r.add<DamageNumbers>();
    r.add<CoinFlight>();
    r.add<MenuHome>();
    r.add<MenuWin>();
    r.add<MenuLose>();
    r.add<MenuHeroUpgrade>();
    r.add<HeroDisplayModel>();
    r.add<Display3DModelInUI>();
    r.add<HeroRecapUI>();
    r.add<HeroRecapSlot>();
    r.add<SkillRecapSlot>();
    r.add<TutorialManager>();
    r.add<TrainingBadge>();
    // Asset kinds belong to the content library, not to the component registry filled above.
    MapCount::RegisterAssetKind(content);
}

// The options reach three places: the audio output, the particle setting and the UI layout
// interval. The other steps run alike in a window and headless, so both know the same types.
void installGameWorld(engine::World& world, engine::ContentLibrary& content, const GameWorldOptions& options) {
    engine::AudioOptions audio;
    audio.output = options.headless ? engine::AudioOutput::Silent : engine::AudioOutput::Device;
    // Tested after the headless choice so that it wins over it: headless with audioOut "run.wav"
    // first picks Silent, then ends as Loopback recording to that file.
    if (!options.audioOut.empty()) {
        audio.output = engine::AudioOutput::Loopback;
        audio.recordPath = options.audioOut;
    }
    engine::installAudio(world, &content, audio);
    engine::installPhysics(world, &content);
    engine::installNavigation(world);
    engine::installTweens(world);
    engine::installAnimation(world, &content);
    // Stays ahead of the particle setting, which needs ParticleSimulation to be among the world's
    // services already.
    engine::installRenderComponents(world, &content);
    // The game itself reads no particle state, so only their drawing needs them.
    world.services().get<engine::ParticleSimulation>().setParticlesShown(options.showParticles);
    engine::installInput(world);
    // The service is kept because the layout interval is set on it; with a window, the interval is
    // left as the UI module set it.
    engine::ui::UiService& ui = engine::ui::installUi(world, &content);
    // Nothing draws a headless UI: presses and the bot's reads are all that need its layout.
    if (options.headless) ui.setHeadlessLayoutInterval(4);
    Kitbase::installKitbase(world, content);
    installGameTypes(world, content);
}

} // namespace Kelvora
