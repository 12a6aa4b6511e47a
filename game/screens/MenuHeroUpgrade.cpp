/*
 * Steps an index round the models held by the 3D view and writes the name, level, role and lock of
 * the hero at that index. Both buttons end in one routine that wraps and stores the index, tells
 * the listeners, plays the clip and rewrites the labels, in that order. The labels are also
 * rewritten on start and on enable, so they follow progress made elsewhere.
 */
#include "game/screens/MenuHeroUpgrade.h"

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/core/GameSound.h"
#include "game/screens/Display3DModelInUI.h"
#include "game/screens/HeroDisplayModel.h"
#include "game/units/Hero.h"
#include "kitbase/localisation/LocalizedText.h"

namespace Kelvora {

ENGINE_DEFINE_COMPONENT(MenuHeroUpgrade, KVBehaviour, "MenuHeroUpgrade") {
    fields.field("heroRender", &MenuHeroUpgrade::heroRender)
        .field("bNext", &MenuHeroUpgrade::bNext)
        .field("bPrevious", &MenuHeroUpgrade::bPrevious)
        .field("displayModel", &MenuHeroUpgrade::displayModel)
        .field("tName", &MenuHeroUpgrade::tName)
        .field("tLevel", &MenuHeroUpgrade::tLevel)
        .field("tRole", &MenuHeroUpgrade::tRole)
        .field("lockedHero", &MenuHeroUpgrade::lockedHero)
        .field("sfxBrowse", &MenuHeroUpgrade::sfxBrowse);
}

int MenuHeroUpgrade::ModelCount() const {
    const Display3DModelInUI* view = displayModel.get();
    return view ? int(view->heroes.size()) : 0;
}

// With five models, going on from index 4 asks for 5 and stores 0, while going back from 0 asks
// for -1 and stores 4. There is no remainder arithmetic: 7 also gives 0.
void MenuHeroUpgrade::setCurrentIndex(int value) {
    const int count = ModelCount();
    if (value >= count)
        _currentIndex = 0;
    else if (value < 0)
        _currentIndex = count > 0 ? count - 1 : 0; // no model: index 0, never -1
    else
        _currentIndex = value;
}

void MenuHeroUpgrade::Next() { Browse(+1); }
void MenuHeroUpgrade::Previous() { Browse(-1); }

// The index is stored first, so listeners receive the wrapped value and RefreshInfo reads the same
// one.
void MenuHeroUpgrade::Browse(int step) {
    setCurrentIndex(_currentIndex + step);
    onIndexChange.invoke(_currentIndex);
    GameSound::Play(sfxBrowse);
    RefreshInfo();
}


void MenuHeroUpgrade::RefreshInfo() {
    const Display3DModelInUI* view = displayModel.get();
    const HeroDisplayModel* model = view ? view->modelAt(_currentIndex) : nullptr;
    const Hero* h = model ? model->hero.get() : nullptr;
    // With no view, model or hero behind the index, the labels and the lock keep what they last
    // showed.
    if (!h) return;
    if (auto* t = tName.get()) t->setText(h->nickName);
    if (auto* t = tLevel.get()) Kitbase::LocalizedText::Show(*t, "HERO_LEVEL_N", {std::to_string(h->level())}, "Lvl.{0}");
    if (auto* t = tRole.get()) Kitbase::LocalizedText::Show(*t, model->roleKey, {}, model->roleKey);
    if (engine::GameObject* lock = lockedHero.get()) lock->setActive(!model->IsUnlocked());
}

void MenuHeroUpgrade::onStart() {
    if (auto* b = bNext.get()) _nextClick = b->onClick.connect([this] { Next(); });
    if (auto* b = bPrevious.get()) _previousClick = b->onClick.connect([this] { Previous(); });
    RefreshInfo();
}

// Levels and ownership change between two visits of the home screen.
void MenuHeroUpgrade::onEnable() { RefreshInfo(); }

void MenuHeroUpgrade::onDestroy() {
    _nextClick.disconnect();
    _previousClick.disconnect();
    KVBehaviour::onDestroy();
}

} // namespace Kelvora
