#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "game/core/KVBehaviour.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RawImage;
class Text;
} // namespace engine::ui

namespace Kelvora {

class Display3DModelInUI;

/// The hero browser of the home screen: next and previous go round the 3D view's models (wrapping at
/// both ends) and raise onIndexChange, which the view follows. Under the view it names the hero shown,
/// with its level and role; a hero the player does not own yet shows a lock.
class MenuHeroUpgrade : public KVBehaviour {
    ENGINE_COMPONENT(MenuHeroUpgrade)
public:
    /// Raised with the new index after every next or previous.
    engine::Event<int> onIndexChange;
    engine::Handle<engine::ui::RawImage> heroRender; ///< shows the 3D view's render texture
    engine::Handle<engine::ui::Button> bNext;
    engine::Handle<engine::ui::Button> bPrevious;
    engine::Handle<Display3DModelInUI> displayModel;
    engine::Handle<engine::ui::Text> tName;
    engine::Handle<engine::ui::Text> tLevel; ///< "Lvl.N" (the string table's HERO_LEVEL_N)
    engine::Handle<engine::ui::Text> tRole;
    engine::Handle<engine::GameObject> lockedHero; ///< shown over the view while the hero is not owned
    /// Clip played on next and previous (empty: none).
    std::string sfxBrowse;

    int currentIndex() const { return _currentIndex; }
    /// Stores `value`, wrapping: past the last model gives 0, below 0 gives the last.
    void setCurrentIndex(int value);
    void Next();
    void Previous();
    /// Writes the shown hero's name, level, role and lock.
    void RefreshInfo();

protected:
    void onStart() override;
    void onEnable() override;
    void onDestroy() override;

private:
    int ModelCount() const;
    void Browse(int step);
    int _currentIndex = 0;
    engine::Connection _nextClick, _previousClick;
};

} // namespace Kelvora
