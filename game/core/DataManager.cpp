#include "game/core/DataManager.h"

#include <algorithm>

#include "engine/core/FieldCodec.h"
#include "game/core/Game.h"
#include "game/units/Hero.h"
#include "kitbase/core/ADataManager.h"

namespace Kelvora {

using Kitbase::ADataManager;

ENGINE_DEFINE_COMPONENT(DataManager, KVBehaviour, "DataManager") { fields.creationOrder(KVBehaviour::kServiceCreationOrder); }

void DataManager::onCreate() {
    KVBehaviour::onCreate();
    setDataManager(this);
}

void DataManager::onPause(bool paused) {
    if (paused) _onSave.invoke();
}

void DataManager::onQuit() {
    _onSave.invoke();
    KVBehaviour::onQuit();
}

std::string DataManager::HeroKey(std::string_view base, std::string_view nickname) {
    return std::string(base) + std::string(nickname);
}

std::string DataManager::PowerKey(std::string_view base, std::string_view nickname, int ID) {
    return std::string(base) + std::string(nickname) + std::to_string(ID);
}

int DataManager::GetLevel() const { return ADataManager::GetInt(LEVEL, DEFAULT_LEVEL); }

int DataManager::NextLevel() {
    const int level = GetLevel() + 1;
    ADataManager::SetInt(LEVEL, level);
    return level;
}

int DataManager::PrevLevel() {
    const int level = std::max(DEFAULT_LEVEL, GetLevel() - 1);
    ADataManager::SetInt(LEVEL, level);
    return level;
}

int DataManager::GetMoney() const { return ADataManager::GetInt(MONEY, 0); }

void DataManager::raiseMoneyChange() {
    if (Game* g = game(); g && !g->onMoneyChange.empty()) g->onMoneyChange.invoke();
}

void DataManager::AddMoney(int value) {
    ADataManager::SetInt(MONEY, GetMoney() + value);
    raiseMoneyChange();
}

void DataManager::UseMoney(int value) {
    ADataManager::SetInt(MONEY, GetMoney() - value);
    if (GetMoney() < 0) ADataManager::SetInt(MONEY, 0);
    raiseMoneyChange();
}

bool DataManager::CanBuy(int price) const { return GetMoney() >= price; }

bool DataManager::IsHeroUnlocked(std::string_view nickname) const {
    return ADataManager::GetBool(HeroKey(HERO, nickname), false);
}
void DataManager::UnlockHero(std::string_view nickname) { ADataManager::SetBool(HeroKey(HERO, nickname), true); }
void DataManager::LoseHero(std::string_view nickname) { ADataManager::SetBool(HeroKey(HERO, nickname), false); }

int DataManager::GetHeroLevel(std::string_view hero) const { return ADataManager::GetInt(HeroKey(HEROLEVEL, hero), 1); }
void DataManager::SetHeroLevel(std::string_view hero, int level) { ADataManager::SetInt(HeroKey(HEROLEVEL, hero), level); }
void DataManager::AddHeroLevel(std::string_view hero) { SetHeroLevel(hero, GetHeroLevel(hero) + 1); }
int DataManager::GetHeroExp(std::string_view hero) const { return ADataManager::GetInt(HeroKey(HEROEXP, hero), 0); }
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
    return ADataManager::GetInt(PowerKey(POWERLEVEL, heroNickname, ID), 1);
}
void DataManager::SetPowerLevel(std::string_view heroNickname, int ID, int level) {
    ADataManager::SetInt(PowerKey(POWERLEVEL, heroNickname, ID), level);
}
void DataManager::AddPowerLevel(std::string_view heroNickname, int ID) {
    SetPowerLevel(heroNickname, ID, GetPowerLevel(heroNickname, ID) + 1);
}

bool DataManager::IsFreeTrainingAlreadyUsed() const { return ADataManager::GetBool(FREETRAINING, false); }
void DataManager::SetFreeTrainingAlreadyUsed() { ADataManager::SetBool(FREETRAINING, true); }
int DataManager::GetLose() const { return ADataManager::GetInt(LOSE, 0); }
void DataManager::AddLose() { ADataManager::SetInt(LOSE, GetLose() + 1); }
std::string DataManager::GetPseudo() const { return ADataManager::GetString(PSEUDO, "Player"); }
void DataManager::SetPseudo(std::string_view pseudo) { ADataManager::SetString(PSEUDO, pseudo); }
int DataManager::GetNumCharacter() const { return ADataManager::GetInt(NUMCHARACTER, -1); }
void DataManager::SetNumCharacter(int num) { ADataManager::SetInt(NUMCHARACTER, num); }
void DataManager::UnlockNumCharacter(int num) {
    ADataManager::SetInt(std::string(NUMCHARACTER) + std::to_string(num), 1);
}
bool DataManager::IsUnlockNumCharacter(int num) {
    UnlockNumCharacter(0);
    return ADataManager::GetInt(std::string(NUMCHARACTER) + std::to_string(num), 0) == 1;
}

} // namespace Kelvora
