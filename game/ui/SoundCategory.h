// SoundCategory: the key of every sound. Values above 100 are music.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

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
    // The game's own effects beyond the interface set: the body, the props and the cannon.
    EffectPop = 60,
    EffectSquish = 61,
    EffectHop = 62,
    EffectGateBurst = 63,
    EffectDoorStep = 64,
    EffectFoodRain = 65,
    EffectShot = 66,
    EffectHitBlock = 67,
    EffectHitBoard = 68,
    EffectBulletTime = 69,
    EffectScoreTick = 70,
    Bgm1 = 101,
    Bgm2 = 102,
    Bgm3 = 103,
    Bgm4 = 104,
    Bgm5 = 105,
    // Short phrases on the result screens; music, but they play once.
    StingSuccess = 111,
    StingFail = 112,
    Idle = 201,
};

/// Every category with a sound, in value order (None excluded).
inline constexpr std::array kSoundCategories = {
    SoundCategory::ButtonDown,
    SoundCategory::ButtonUp,
    SoundCategory::UIScroll,
    SoundCategory::UIBlink,
    SoundCategory::UIPopup,
    SoundCategory::UIWarning,
    SoundCategory::EffectBulletExplosion,
    SoundCategory::EffectMachinegun,
    SoundCategory::EffectBazoca,
    SoundCategory::EffectCoinDropSingle,
    SoundCategory::EffectCoinDropMultiple,
    SoundCategory::EffectCoinPickup,
    SoundCategory::EffectSuccess,
    SoundCategory::EffectFail,
    SoundCategory::EffectResult,
    SoundCategory::EffectGetItem,
    SoundCategory::EffectScore,
    SoundCategory::EffectGetCoin,
    SoundCategory::EffectShortCoin,
    SoundCategory::EffectRewardCoin,
    SoundCategory::EffectDailyReward,
    SoundCategory::EffectPurchase,
    SoundCategory::EffectFreeGift,
    SoundCategory::EffectBestScore,
    SoundCategory::EffectPop,
    SoundCategory::EffectSquish,
    SoundCategory::EffectHop,
    SoundCategory::EffectGateBurst,
    SoundCategory::EffectDoorStep,
    SoundCategory::EffectFoodRain,
    SoundCategory::EffectShot,
    SoundCategory::EffectHitBlock,
    SoundCategory::EffectHitBoard,
    SoundCategory::EffectBulletTime,
    SoundCategory::EffectScoreTick,
    SoundCategory::Bgm1,
    SoundCategory::Bgm2,
    SoundCategory::Bgm3,
    SoundCategory::Bgm4,
    SoundCategory::Bgm5,
    SoundCategory::StingSuccess,
    SoundCategory::StingFail,
    SoundCategory::Idle,
};

/// Music: the values above 100.
constexpr bool IsMusic(SoundCategory value) {
    return static_cast<int32_t>(value) > 100;
}

/// Music that loops: the tunes and the idle sound (the stings play once).
constexpr bool IsLoopingMusic(SoundCategory value) {
    return IsMusic(value) && value != SoundCategory::StingSuccess &&
           value != SoundCategory::StingFail;
}

/// The enumerator's name ("ButtonDown"); a value without a name gives its number.
std::string SoundCategoryName(SoundCategory value);
/// The enumerator's name without a copy; empty for a value without a name.
std::string_view SoundCategoryText(SoundCategory value);

}  // namespace game
