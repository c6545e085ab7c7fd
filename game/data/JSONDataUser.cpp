/*
 * Reads the user record from JSON over its initial values and writes it back in full. FromJson
 * parses the text, has Read fill a default record and then hands out the list of members that were
 * not taken as stored. Write emits the members under the same names, so a record written by ToJson
 * can be read again.
 */
#include "game/data/JSONDataUser.h"

#include "game/data/JsonObjectReader.h"
#include "game/data/JsonObjectWriter.h"

namespace game {

std::optional<JSONDataUser> JSONDataUser::FromJson(std::string_view text,
                                                   std::string_view sourceName, std::string* error,
                                                   std::vector<std::string>* adjusted) {
    const auto reader = JsonObjectReader::Parse(text, sourceName, error);
    if (!reader) return std::nullopt;
    // Read must come before Adjusted, because the reads are what fill that list.
    JSONDataUser record = Read(*reader);
    // Overwrites whatever the caller's list held. When parsing fails the list is left untouched.
    if (adjusted) *adjusted = reader->Adjusted();
    return record;
}

std::string JSONDataUser::ToJson() const {
    JsonObjectWriter writer;
    Write(writer);
    return writer.Dump();
}

JSONDataUser JSONDataUser::Read(const JsonObjectReader& r) {
    JSONDataUser u;
    r.Read("name", u.name);
    r.Read("version", u.version);
    r.Read("isFirstLaunched", u.isFirstLaunched);
    r.Read("isAlreadyLaunched", u.isAlreadyLaunched);
    r.Read("isViewTutorial", u.isViewTutorial);
    r.Read("hasNoticeStore", u.hasNoticeStore);
    r.Read("tagId", u.tagId);
    // Strict read: a stored 12.0 is no integer to the reader and leaves the balance at 0, while
    // the clamped reads below take 12.0 as 12.
    r.Read("coinBalance", u.coinBalance);
    // The progress keeps what it can of a number out of range rather than fall back to level 1.
    r.ReadClamped("clearLevel", u.clearLevel);
    // For example, 7.9 gives level 7, and 3000000000 gives 2147483647; both are reported as
    // adjusted.
    r.ReadClamped("topLevel", u.topLevel);
    r.Read("topScore", u.topScore);
    r.Read("totalEarnCoin", u.totalEarnCoin);
    r.Read("totalContinueCount", u.totalContinueCount);
    r.Read("upgradeSpeedLevel", u.upgradeSpeedLevel);
    r.Read("upgradeOfflineEarningLevel", u.upgradeOfflineEarningLevel);
    r.Read("isToggleSoundMusic", u.isToggleSoundMusic);
    r.Read("isToggleSoundSFX", u.isToggleSoundSFX);
    r.Read("isToggleHaptic", u.isToggleHaptic);
    r.Read("selectCharacterIndex", u.selectCharacterIndex);
    // A missing, null or non-array member leaves the list absent, whereas an empty array makes it
    // present but empty.
    if (const auto rewards = r.Objects("dailyReward")) {
        u.dailyReward.emplace();
        u.dailyReward->reserve(rewards->size());
        for (const JsonObjectReader& reward : *rewards)
            u.dailyReward->push_back(DailyReward::Read(reward));
    }
    r.Read("gamePlayCount", u.gamePlayCount);
    r.Read("holdCount", u.holdCount);
    r.Read("language", u.language);
    // Language and quality are checked only for being 32-bit integers, not for naming a known
    // language or quality level.
    r.Read("quality", u.quality);
    return u;
}

void JSONDataUser::Write(JsonObjectWriter& w) const {
    w.Set("name", name);
    w.Set("version", version);
    w.Set("isFirstLaunched", isFirstLaunched);
    w.Set("isAlreadyLaunched", isAlreadyLaunched);
    w.Set("isViewTutorial", isViewTutorial);
    w.Set("hasNoticeStore", hasNoticeStore);
    w.Set("tagId", tagId);
    w.Set("coinBalance", coinBalance);
    w.Set("clearLevel", clearLevel);
    w.Set("topLevel", topLevel);
    w.Set("topScore", topScore);
    w.Set("totalEarnCoin", totalEarnCoin);
    w.Set("totalContinueCount", totalContinueCount);
    w.Set("upgradeSpeedLevel", upgradeSpeedLevel);
    w.Set("upgradeOfflineEarningLevel", upgradeOfflineEarningLevel);
    w.Set("isToggleSoundMusic", isToggleSoundMusic);
    w.Set("isToggleSoundSFX", isToggleSoundSFX);
    w.Set("isToggleHaptic", isToggleHaptic);
    w.Set("selectCharacterIndex", selectCharacterIndex);
    // Keeps the difference between an absent list and an empty one, which equality of records also
    // sees.
    if (dailyReward) {
        w.SetObjects("dailyReward", *dailyReward);
    } else {
        w.SetNull("dailyReward");
    }
    w.Set("gamePlayCount", gamePlayCount);
    w.Set("holdCount", holdCount);
    w.Set("language", language);
    w.Set("quality", quality);
}

}  // namespace game
