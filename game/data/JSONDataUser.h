// JSONDataUser: the user record, the player's progress and settings. A default-constructed record
// holds the initial values; a stored text overrides them member by member.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/DailyReward.h"

namespace game {

class JsonObjectReader;
class JsonObjectWriter;

struct JSONDataUser {
    // In record order (the order ToJson writes).
    std::optional<std::string> name;
    std::optional<std::string> version;
    bool isFirstLaunched = false;
    bool isAlreadyLaunched = false;
    bool isViewTutorial = false;
    bool hasNoticeStore = false;
    std::optional<std::string> tagId;  ///< the player's display tag
    int coinBalance = 0;
    int clearLevel = 0;   ///< the number of the level most recently cleared
    int topLevel = 1;     ///< the number of the level to play next, counted from 1
    double topScore = 0;  ///< the best total score of any play (points)
    float totalEarnCoin = 0;
    int totalContinueCount = 0;
    int upgradeSpeedLevel = 0;
    int upgradeOfflineEarningLevel = 0;
    bool isToggleSoundMusic = true;
    bool isToggleSoundSFX = true;
    bool isToggleHaptic = true;
    int selectCharacterIndex = 0;
    std::optional<std::vector<DailyReward>> dailyReward;
    int gamePlayCount = 0;
    int holdCount = 0;
    int language = 0;  ///< the chosen language as the engine's system-language number
    int quality = 0;   ///< the chosen VisualQuality number (Low 0, Medium 1, High 2, None 3)

    /// Reads a JSON object over the initial values; see JsonObjectReader for missing, unknown and
    /// wrong-typed members. clearLevel and topLevel take any number, rounded down into the 32-bit
    /// range (JsonObjectReader::ReadClamped). `adjusted` (if given) receives the members not
    /// taken as stored, by path; empty when the record reads exactly as written. nullopt, with
    /// `error` naming `sourceName` (and the byte where the parser stopped), when the text is no
    /// JSON object.
    static std::optional<JSONDataUser> FromJson(std::string_view text, std::string_view sourceName,
                                                std::string* error = nullptr,
                                                std::vector<std::string>* adjusted = nullptr);
    /// Every member in record order, null for absent strings and an absent reward list.
    std::string ToJson() const;

    static JSONDataUser Read(const JsonObjectReader& reader);
    void Write(JsonObjectWriter& writer) const;

    friend bool operator==(const JSONDataUser&, const JSONDataUser&) = default;
};

}  // namespace game
