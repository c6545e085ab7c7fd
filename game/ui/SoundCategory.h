// SoundCategory: the key of every sound. Values above 100 are music.
#pragma once

#include <cstdint>
#include <string>

namespace game {

enum class SoundCategory : int32_t {
    None = -1,
    ButtonDown = 0,
    ButtonUp = 1,
    UIScroll = 2,
    UIBlink = 3,
    UIPopup = 4,
    UIWarning = 5,
    EffectBulletExplosion = 10,
    EffectMachinegun = 11,
    EffectBazoca = 12,
    EffectCoinDropSingle = 19,
    EffectCoinDropMultiple = 20,
    EffectCoinPickup = 21,
    EffectSuccess = 31,
    EffectFail = 32,
    EffectResult = 33,
    EffectGetItem = 34,
    EffectScore = 36,
    EffectGetCoin = 38,
    EffectShortCoin = 39,
    EffectRewardCoin = 51,
    EffectDailyReward = 52,
    EffectPurchase = 53,
    EffectFreeGift = 54,
    EffectBestScore = 55,
    Bgm1 = 101,
    Bgm2 = 102,
    Bgm3 = 103,
    Bgm4 = 104,
    Bgm5 = 105,
    Idle = 201,
};

/// The enumerator's name ("ButtonDown"); a value without a name gives its number.
std::string SoundCategoryName(SoundCategory value);

}  // namespace game
