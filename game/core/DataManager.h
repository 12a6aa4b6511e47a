#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/core/KVBehaviour.h"

namespace Kelvora {

class Hero;

/// The game's progress store: the only access to persisted progress. Every operation reads or
/// writes the preference store at once (through the framework's naming rule, key + "1"); composed
/// keys are plain concatenations: base constant, hero nickname, power number.
///
/// A save can hold any int an edited or damaged file put there, so: levels read below 1, and
/// experience and losses read below 0, give their default (with a warning; that key is reset), and
/// all arithmetic on stored values holds at the int range instead of overflowing.
class DataManager : public KVBehaviour {
    ENGINE_COMPONENT(DataManager)
public:
    static constexpr const char* PSEUDO = "PSEUDO";
    static constexpr const char* LEVEL = "LEVEL";
    static constexpr const char* NUMCHARACTER = "NUMCHARACTER";
    static constexpr const char* MONEY = "MONEY";
    static constexpr const char* HERO = "HERO";
    static constexpr const char* POWER = "POWER";
    static constexpr const char* POWERLEVEL = "POWERLEVEL";
    static constexpr const char* HEROLEVEL = "HEROLEVEL";
    static constexpr const char* HEROEXP = "HEROEXP";
    static constexpr const char* FREETRAINING = "FREETRAINING";
    static constexpr const char* LOSE = "LOSE";
    static constexpr int DEFAULT_LEVEL = 1;

    /// Raised when the application is paused or quits; values are already on disk by then.
    engine::Event<>& onSave() { return _onSave; }

    int GetLevel() const;
    int NextLevel();
    int PrevLevel();

    int GetMoney() const;
    /// Adds money, then raises the game's money-change notification.
    void AddMoney(int value);
    /// Charges money; the stored amount never goes below 0. Raises the notification.
    void UseMoney(int value);
    bool CanBuy(int price) const;

    bool IsHeroUnlocked(std::string_view nickname) const;
    void UnlockHero(std::string_view nickname);
    void LoseHero(std::string_view nickname);
    int GetHeroLevel(std::string_view hero) const;
    void SetHeroLevel(std::string_view hero, int level);
    void AddHeroLevel(std::string_view hero);
    int GetHeroExp(std::string_view hero) const;
    void SetHeroExp(std::string_view hero, int exp);

    bool CheckOwnedPower(const Hero& hero, int ID) const;
    void UnlockPower(const Hero& hero, int ID);
    /// The same two by nickname, for callers that have no hero object at hand.
    bool CheckOwnedPower(std::string_view heroNickname, int ID) const;
    void UnlockPower(std::string_view heroNickname, int ID);
    int GetPowerLevel(std::string_view heroNickname, int ID) const;
    void SetPowerLevel(std::string_view heroNickname, int ID, int level);
    void AddPowerLevel(std::string_view heroNickname, int ID);

    bool IsFreeTrainingAlreadyUsed() const;
    void SetFreeTrainingAlreadyUsed();
    int GetLose() const;
    void AddLose();
    std::string GetPseudo() const;
    void SetPseudo(std::string_view pseudo);
    int GetNumCharacter() const;
    void SetNumCharacter(int num);
    void UnlockNumCharacter(int num);
    bool IsUnlockNumCharacter(int num);

    /// Logical keys, for tests and tools: e.g. PowerLevelKey("Ace", 2) == "POWERLEVELAce2".
    static std::string HeroKey(std::string_view base, std::string_view nickname);
    static std::string PowerKey(std::string_view base, std::string_view nickname, int ID);

protected:
    void onCreate() override;
    void onPause(bool paused) override;
    void onQuit() override;

private:
    void raiseMoneyChange();
    int ReadAtLeast(std::string_view key, int defaultValue, int minimum) const;
    engine::Event<> _onSave;
};

} // namespace Kelvora
