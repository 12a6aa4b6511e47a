/*
 * Keeps the player's switches and the lifetime counters in the preference store through
 * ADataManager. The class holds no state of its own: each call reads the stored value afresh, and
 * changes are a read followed by a write.
 */
#include "kitbase/core/KVDataManager.h"

#include "kitbase/core/ADataManager.h"
#include "kitbase/core/SaturatingInt.h"

namespace Kelvora::Kitbase {

// Any stored number other than 1 counts as off, as in the two getters below.
bool KVDataManager::GetSoundEffect() const { return ADataManager::GetInt(SOUNDEFFECT, 1) == 1; }
bool KVDataManager::GetSoundMusic() const { return ADataManager::GetInt(SOUNDMUSIC, 1) == 1; }
bool KVDataManager::GetVibration() const { return ADataManager::GetInt(VIBRATION, 1) == 1; }
// Flips what the getter reports rather than the raw number, so a stored 5, read as off, becomes 1.
void KVDataManager::ToggleSoundEffect() { ADataManager::SetInt(SOUNDEFFECT, GetSoundEffect() ? 0 : 1); }
void KVDataManager::ToggleSoundMusic() { ADataManager::SetInt(SOUNDMUSIC, GetSoundMusic() ? 0 : 1); }
void KVDataManager::ToggleVibration() { ADataManager::SetInt(VIBRATION, GetVibration() ? 0 : 1); }

// A missing or mistyped counter reads as 0, so counting starts from there.
int KVDataManager::GetGamesStarted() const { return ADataManager::GetInt(GAMESSTARTED, 0); }
int KVDataManager::GetGamesWon() const { return ADataManager::GetInt(GAMESWON, 0); }
// A counter at the top of the int range stays there.
void KVDataManager::AddGameStarted() { ADataManager::SetInt(GAMESSTARTED, SaturatingAdd(GetGamesStarted(), 1)); }
void KVDataManager::AddGameWon() { ADataManager::SetInt(GAMESWON, SaturatingAdd(GetGamesWon(), 1)); }

int KVDataManager::GetInterstitialsNb() const { return ADataManager::GetInt(INTERSTITIALSNB, 0); }
int KVDataManager::GetRewardedsNb() const { return ADataManager::GetInt(REWARDEDSNB, 0); }
// A stored 41 becomes 42, while 2147483647 stays as it is.
void KVDataManager::IncrementInterstitialsNb() {
    ADataManager::SetInt(INTERSTITIALSNB, SaturatingAdd(GetInterstitialsNb(), 1));
}
void KVDataManager::IncrementRewardedsNb() { ADataManager::SetInt(REWARDEDSNB, SaturatingAdd(GetRewardedsNb(), 1)); }

} // namespace Kelvora::Kitbase
