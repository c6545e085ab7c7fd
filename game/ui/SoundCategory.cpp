/*
 * Turns a sound category into its text, which is both the stem of the WAV file that
 * SoundCatalogue::Load opens and the label in traces and logs. One switch holds the spellings; the
 * string-returning function builds on it and falls back to digits when it finds none.
 */
#include "game/ui/SoundCategory.h"

namespace game {

// The views point at string literals, so they stay valid for the whole run and SoundManager::Play
// can trace a category without building a string.
std::string_view SoundCategoryText(SoundCategory value) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point at
    // one added to the enum but not here.
    switch (value) {
        // None has a text too, so a request for it is traced by name, although kSoundCategories
        // leaves it out and Load looks for no such file.
        case SoundCategory::None:
            return "None";
        case SoundCategory::ButtonDown:
            return "ButtonDown";
        case SoundCategory::ButtonUp:
            return "ButtonUp";
        case SoundCategory::UIScroll:
            return "UIScroll";
        case SoundCategory::UIBlink:
            return "UIBlink";
        case SoundCategory::UIPopup:
            return "UIPopup";
        case SoundCategory::UIWarning:
            return "UIWarning";
        case SoundCategory::EffectBulletExplosion:
            return "EffectBulletExplosion";
        case SoundCategory::EffectMachinegun:
            return "EffectMachinegun";
        // The spelling must match the file on disk: Load looks for EffectBazoca.wav, and a text
        // changed here alone would drop that sound from the catalogue.
        case SoundCategory::EffectBazoca:
            return "EffectBazoca";
        case SoundCategory::EffectCoinDropSingle:
            return "EffectCoinDropSingle";
        case SoundCategory::EffectCoinDropMultiple:
            return "EffectCoinDropMultiple";
        case SoundCategory::EffectCoinPickup:
            return "EffectCoinPickup";
        case SoundCategory::EffectSuccess:
            return "EffectSuccess";
        case SoundCategory::EffectFail:
            return "EffectFail";
        case SoundCategory::EffectResult:
            return "EffectResult";
        case SoundCategory::EffectGetItem:
            return "EffectGetItem";
        case SoundCategory::EffectScore:
            return "EffectScore";
        case SoundCategory::EffectGetCoin:
            return "EffectGetCoin";
        case SoundCategory::EffectShortCoin:
            return "EffectShortCoin";
        case SoundCategory::EffectRewardCoin:
            return "EffectRewardCoin";
        case SoundCategory::EffectDailyReward:
            return "EffectDailyReward";
        case SoundCategory::EffectPurchase:
            return "EffectPurchase";
        case SoundCategory::EffectFreeGift:
            return "EffectFreeGift";
        case SoundCategory::EffectBestScore:
            return "EffectBestScore";
        case SoundCategory::EffectPop:
            return "EffectPop";
        case SoundCategory::EffectSquish:
            return "EffectSquish";
        case SoundCategory::EffectHop:
            return "EffectHop";
        case SoundCategory::EffectGateBurst:
            return "EffectGateBurst";
        case SoundCategory::EffectDoorStep:
            return "EffectDoorStep";
        case SoundCategory::EffectFoodRain:
            return "EffectFoodRain";
        case SoundCategory::EffectShot:
            return "EffectShot";
        case SoundCategory::EffectHitBlock:
            return "EffectHitBlock";
        case SoundCategory::EffectHitBoard:
            return "EffectHitBoard";
        case SoundCategory::EffectBulletTime:
            return "EffectBulletTime";
        case SoundCategory::EffectScoreTick:
            return "EffectScoreTick";
        case SoundCategory::Bgm1:
            return "Bgm1";
        case SoundCategory::Bgm2:
            return "Bgm2";
        case SoundCategory::Bgm3:
            return "Bgm3";
        case SoundCategory::Bgm4:
            return "Bgm4";
        case SoundCategory::Bgm5:
            return "Bgm5";
        case SoundCategory::StingSuccess:
            return "StingSuccess";
        case SoundCategory::StingFail:
            return "StingFail";
        case SoundCategory::Idle:
            return "Idle";
    }
    // Reached by a number cast to the enum without an enumerator, such as 7, in the gap between
    // UIWarning (5) and EffectBulletExplosion (10).
    return {};
}

std::string SoundCategoryName(SoundCategory value) {
    const std::string_view text = SoundCategoryText(value);
    // An empty text means no name was found: 7 gives "7", while 0 gives "ButtonDown".
    return text.empty() ? std::to_string(static_cast<int>(value)) : std::string(text);
}

}  // namespace game
