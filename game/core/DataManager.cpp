/*
 * Progress lives in ADataManager's preference store and not in this object, so a value set by one
 * call is what the next read returns. Levels, experience and losses are read through ReadAtLeast,
 * which may reset a bad key, and the Add calls build on that checked value before writing back.
 * Money changes are written first and announced to Game's listeners afterwards. Pause and quit
 * both raise the save event and then force a save.
 */
#include "game/core/DataManager.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "engine/core/World.h"
#include "game/core/Game.h"
#include "game/units/Hero.h"
#include "kitbase/core/ADataManager.h"
#include "kitbase/core/SaturatingInt.h"

namespace Kelvora {

using Kitbase::ADataManager;
using Kitbase::SaturatingAdd;
using Kitbase::SaturatingSub;

ENGINE_DEFINE_COMPONENT(DataManager, KVBehaviour, "DataManager") { fields.creationOrder(KVBehaviour::kServiceCreationOrder); }

void DataManager::onCreate() {
    KVBehaviour::onCreate();
    setDataManager(this);
}

void DataManager::onPause(bool paused) {
    if (!paused) return;
    // Listeners run before ForceSave, so whatever they store is part of the same save attempt.
    _onSave.invoke();
    // Values the store could not write yet (another program held the file, the disk was full) get
    // another try here, where the phone may end the process without further notice.
    ADataManager::ForceSave();
}

void DataManager::onQuit() {
    _onSave.invoke();
    ADataManager::ForceSave();
    KVBehaviour::onQuit();
}

// Although const, this can change the store: with LEVEL saved as -3 it warns, deletes the key and
// returns 1. Keep defaultValue at or above minimum, as the callers here do, because a missing key
// reads as the default and goes through the same test.
int DataManager::ReadAtLeast(std::string_view key, int defaultValue, int minimum) const {
    const int value = ADataManager::GetInt(key, defaultValue);
    if (value >= minimum) return value;
    // Only an edited or damaged save holds such a value. Resetting that one key lets the game start
    // (a level of 0 would name a map that does not exist) and keeps every other value.
    world().log().warning("[DataManager] the save holds " + std::string(key) + " = " + std::to_string(value) +
                          ", below its least value " + std::to_string(minimum) + "; it reads as " +
                          std::to_string(defaultValue) + " and is reset");
    ADataManager::DeleteKey(key);
    return defaultValue;
}

std::string DataManager::HeroKey(std::string_view base, std::string_view nickname) {
    return std::string(base) + std::string(nickname);
}

// The parts are joined without a separator and in this order. Changing either would leave existing
// saves unread, since the old keys would no longer match.
std::string DataManager::PowerKey(std::string_view base, std::string_view nickname, int ID) {
    return std::string(base) + std::string(nickname) + std::to_string(ID);
}

int DataManager::GetLevel() const { return ReadAtLeast(LEVEL, DEFAULT_LEVEL, DEFAULT_LEVEL); }

int DataManager::NextLevel() {
    // GetLevel has already repaired a bad value, so a saved 0 reads as 1 and becomes 2. At the int
    // maximum the level stays put.
    const int level = SaturatingAdd(GetLevel(), 1);
    ADataManager::SetInt(LEVEL, level);
    return level;
}

int DataManager::PrevLevel() {
    // At level 1 this gives max(1, 0) and writes 1 again. The subtraction cannot overflow because
    // GetLevel never returns less than 1.
    const int level = std::max(DEFAULT_LEVEL, GetLevel() - 1);
    ADataManager::SetInt(LEVEL, level);
    return level;
}

int DataManager::GetMoney() const { return ADataManager::GetInt(MONEY, 0); }

void DataManager::raiseMoneyChange() {
    if (Game* g = game(); g && !g->onMoneyChange.empty()) g->onMoneyChange.invoke();
}

void DataManager::AddMoney(int value) {
    ADataManager::SetInt(MONEY, SaturatingAdd(GetMoney(), value));
    raiseMoneyChange();
}

void DataManager::UseMoney(int value) {
    // Charging 80 from 50 first stores -30, which the next line replaces with 0. The notification
    // waits until then, so listeners read the final amount.
    ADataManager::SetInt(MONEY, SaturatingSub(GetMoney(), value));
    if (GetMoney() < 0) ADataManager::SetInt(MONEY, 0);
    raiseMoneyChange();
}

bool DataManager::CanBuy(int price) const { return GetMoney() >= price; }

bool DataManager::IsHeroUnlocked(std::string_view nickname) const {
    return ADataManager::GetBool(HeroKey(HERO, nickname), false);
}
void DataManager::UnlockHero(std::string_view nickname) { ADataManager::SetBool(HeroKey(HERO, nickname), true); }
// Only the unlock flag is cleared. The hero's level, experience and powers have keys of their own
// and are still there if the hero is unlocked again.
void DataManager::LoseHero(std::string_view nickname) { ADataManager::SetBool(HeroKey(HERO, nickname), false); }

int DataManager::GetHeroLevel(std::string_view hero) const { return ReadAtLeast(HeroKey(HEROLEVEL, hero), 1, 1); }
// The level is stored unchecked; one below 1 would be dropped by the next GetHeroLevel, which then
// returns 1.
void DataManager::SetHeroLevel(std::string_view hero, int level) { ADataManager::SetInt(HeroKey(HEROLEVEL, hero), level); }
void DataManager::AddHeroLevel(std::string_view hero) { SetHeroLevel(hero, SaturatingAdd(GetHeroLevel(hero), 1)); }
int DataManager::GetHeroExp(std::string_view hero) const { return ReadAtLeast(HeroKey(HEROEXP, hero), 0, 0); }
void DataManager::SetHeroExp(std::string_view hero, int exp) { ADataManager::SetInt(HeroKey(HEROEXP, hero), exp); }

bool DataManager::CheckOwnedPower(const Hero& hero, int ID) const { return CheckOwnedPower(hero.nickName, ID); }
void DataManager::UnlockPower(const Hero& hero, int ID) { UnlockPower(hero.nickName, ID); }
bool DataManager::CheckOwnedPower(std::string_view heroNickname, int ID) const {
    return ADataManager::GetBool(PowerKey(POWER, heroNickname, ID), false);
}
void DataManager::UnlockPower(std::string_view heroNickname, int ID) {
    ADataManager::SetBool(PowerKey(POWER, heroNickname, ID), true);
}
int DataManager::GetPowerLevel(std::string_view heroNickname, int ID) const {
    return ReadAtLeast(PowerKey(POWERLEVEL, heroNickname, ID), 1, 1);
}
void DataManager::SetPowerLevel(std::string_view heroNickname, int ID, int level) {
    ADataManager::SetInt(PowerKey(POWERLEVEL, heroNickname, ID), level);
}
void DataManager::AddPowerLevel(std::string_view heroNickname, int ID) {
    SetPowerLevel(heroNickname, ID, SaturatingAdd(GetPowerLevel(heroNickname, ID), 1));
}

bool DataManager::IsFreeTrainingAlreadyUsed() const { return ADataManager::GetBool(FREETRAINING, false); }
void DataManager::SetFreeTrainingAlreadyUsed() { ADataManager::SetBool(FREETRAINING, true); }
int DataManager::GetLose() const { return ReadAtLeast(LOSE, 0, 0); }
void DataManager::AddLose() { ADataManager::SetInt(LOSE, SaturatingAdd(GetLose(), 1)); }
std::string DataManager::GetPseudo() const { return ADataManager::GetString(PSEUDO, "Player"); }
void DataManager::SetPseudo(std::string_view pseudo) { ADataManager::SetString(PSEUDO, pseudo); }
int DataManager::GetNumCharacter() const { return ADataManager::GetInt(NUMCHARACTER, -1); }
void DataManager::SetNumCharacter(int num) { ADataManager::SetInt(NUMCHARACTER, num); }
// Each number gets its own key, such as NUMCHARACTER2, apart from the plain NUMCHARACTER key that
// SetNumCharacter writes.
void DataManager::UnlockNumCharacter(int num) {
    ADataManager::SetInt(std::string(NUMCHARACTER) + std::to_string(num), 1);
}
bool DataManager::IsUnlockNumCharacter(int num) {
    // Number 0 is unlocked by writing its key before the read, so it counts as unlocked even in a
    // new save. This write is why the query is not const.
    UnlockNumCharacter(0);
    return ADataManager::GetInt(std::string(NUMCHARACTER) + std::to_string(num), 0) == 1;
}

} // namespace Kelvora
