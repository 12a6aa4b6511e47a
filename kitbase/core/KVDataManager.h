#pragma once

namespace Kelvora::Kitbase {

/// The framework's own persisted values: the player's sound, music and vibration switches (stored
/// 1 on / 0 off under "SOUNDEFFECT", "SOUNDMUSIC", "VIBRATION", on when nothing is stored) and the
/// counters of games started and won and of full-screen adverts shown. Everything goes through
/// ADataManager's naming rule.
class KVDataManager {
public:
    static constexpr const char* SOUNDEFFECT = "SOUNDEFFECT";
    static constexpr const char* SOUNDMUSIC = "SOUNDMUSIC";
    static constexpr const char* VIBRATION = "VIBRATION";
    static constexpr const char* GAMESSTARTED = "KVGAMESSTARTED";
    static constexpr const char* GAMESWON = "KVGAMESWON";
    static constexpr const char* INTERSTITIALSNB = "KVINTERSTITIALS";
    static constexpr const char* REWARDEDSNB = "KVREWARDEDS";

    bool GetSoundEffect() const;
    bool GetSoundMusic() const;
    bool GetVibration() const;
    void ToggleSoundEffect();
    void ToggleSoundMusic();
    void ToggleVibration();

    int GetGamesStarted() const;
    int GetGamesWon() const;
    void AddGameStarted();
    void AddGameWon();

    /// Full-screen adverts the player has been shown, over every run.
    int GetInterstitialsNb() const;
    int GetRewardedsNb() const;
    void IncrementInterstitialsNb();
    void IncrementRewardedsNb();
};

} // namespace Kelvora::Kitbase
