/*
 * Checks how the user record is written as JSON and read back, above all what becomes of stored
 * values that do not fit. FromJson returns no record only when the text is unreadable or is not an
 * object. Otherwise it fills what it can, logs a warning for a value it could not take as stored
 * and lists that member's path in `adjusted`. Most tests go through Read, which passes a fixed
 * source name and reports a failed parse.
 */
#include "game/data/JSONDataUser.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/data/UserRecordMembers.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using game::JSONDataUser;

// Handed to FromJson as the name of the source, which then has to appear in its warnings and
// errors.
const char* const kSource = "com.blobroad.game.user";

// Parses into ordered_json because the plain json type sorts its keys and would hide the order in
// which they were written.
std::vector<std::string> Keys(const std::string& text) {
    std::vector<std::string> keys;
    const auto json = nlohmann::ordered_json::parse(text);
    for (const auto& item : json.items())
        keys.push_back(item.key());
    return keys;
}

JSONDataUser Read(const std::string& text, std::vector<std::string>* adjusted = nullptr) {
    std::string error;
    auto record = JSONDataUser::FromJson(text, kSource, &error, adjusted);
    // ASSERT_TRUE cannot be used in a function that returns a value. After a failed expectation
    // the initial record is returned, so the caller can go on.
    EXPECT_TRUE(record) << error;
    return record.value_or(JSONDataUser{});
}

TEST(JSONDataUserTest, WritesEveryMemberInRecordOrderAndReadsItBackUnchanged) {
    // The values differ from the initial ones, for example topLevel 5 and not 1, or the toggles
    // false and not true. A member that was not written or not read would therefore break the
    // comparison. The name stays unset to cover a null.
    JSONDataUser u;
    u.version = "1.2";
    u.isFirstLaunched = true;
    u.isAlreadyLaunched = true;
    u.isViewTutorial = true;
    u.hasNoticeStore = true;
    u.tagId = "Player12345";
    u.coinBalance = -3;
    u.clearLevel = 4;
    u.topLevel = 5;
    u.topScore = 1234.5625;
    // Has no exact binary form. It must be written as 0.1 and not with the extra digits that show
    // when the float is widened to double.
    u.totalEarnCoin = 0.1f;
    u.totalContinueCount = 6;
    u.upgradeSpeedLevel = 7;
    u.upgradeOfflineEarningLevel = 8;
    u.isToggleSoundMusic = false;
    u.isToggleSoundSFX = false;
    u.isToggleHaptic = false;
    u.selectCharacterIndex = 9;
    u.dailyReward = std::vector<game::DailyReward>{{"d1", "coin", 50, true, "2024-05-01"},
                                                   {"d2", std::nullopt, 0, false, std::nullopt}};
    u.gamePlayCount = 10;
    u.holdCount = 11;
    u.language = 22;
    u.quality = 3;

    const std::string text = u.ToJson();
    EXPECT_EQ(Keys(text), testsupport::UserRecordMembers());
    EXPECT_EQ(Keys(u.dailyReward->front().ToJson()),
              (std::vector<std::string>{"id", "type", "amount", "isGet", "dateOfReceipt"}));
    EXPECT_NE(text.find("\"name\":null"), std::string::npos) << text;
    EXPECT_NE(text.find("\"totalEarnCoin\":0.1,"), std::string::npos) << text;

    LogCapture log;
    // Filled beforehand to show that FromJson empties the list even when it has nothing to report.
    std::vector<std::string> adjusted{"not cleared"};
    EXPECT_EQ(Read(text, &adjusted), u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(adjusted.empty());
}

TEST(JSONDataUserTest, TheInitialRecordWritesNullsForItsAbsentMembers) {
    const auto json = nlohmann::ordered_json::parse(JSONDataUser{}.ToJson());
    for (const char* member : {"name", "version", "tagId", "dailyReward"})
        EXPECT_TRUE(json.at(member).is_null()) << member;
    EXPECT_EQ(json.at("topLevel"), 1);
    EXPECT_EQ(json.at("isToggleHaptic"), true);
}

TEST(JSONDataUserTest, MissingMembersKeepTheirInitialValuesAndUnknownOnesAreDropped) {
    LogCapture log;
    // The score is written as an integer but belongs to a floating-point member. It is accepted as
    // 12.0 without a warning, and so are the missing and unknown members.
    const JSONDataUser u =
        Read(R"({"clearLevel": 4, "topScore": 12, "nickname": "x", "future": {"a": [1, 2]}})");
    EXPECT_EQ(u.topLevel, 1);
    EXPECT_TRUE(u.isToggleSoundMusic);
    EXPECT_TRUE(u.isToggleSoundSFX);
    EXPECT_TRUE(u.isToggleHaptic);
    EXPECT_FALSE(u.tagId);
    EXPECT_EQ(u.clearLevel, 4);
    EXPECT_EQ(u.topScore, 12.0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    const std::string written = u.ToJson();
    EXPECT_EQ(written.find("nickname"), std::string::npos);
    EXPECT_EQ(written.find("future"), std::string::npos);
}

TEST(JSONDataUserTest, AWrongTypedMemberKeepsItsInitialValueWithAWarning) {
    struct Case {
        const char* member;  // in the warning, with its path
        const char* text;    // also sets clearLevel 4, which must still be read
    };
    // A null for topLevel counts as a mismatch, and so does the number 0 for a flag. The value
    // 1e300 is a valid number but too large for the float totalEarnCoin, which keeps 0 and is not
    // set to the nearest limit.
    const Case cases[] = {
        {"topLevel", R"({"topLevel": "7", "clearLevel": 4})"},
        {"topLevel", R"({"topLevel": null, "clearLevel": 4})"},
        {"isToggleHaptic", R"({"isToggleHaptic": 0, "clearLevel": 4})"},
        {"topScore", R"({"topScore": "high", "clearLevel": 4})"},
        {"totalEarnCoin", R"({"totalEarnCoin": 1e300, "clearLevel": 4})"},
        {"tagId", R"({"tagId": 12345, "clearLevel": 4})"},
        {"dailyReward", R"({"dailyReward": {"id": "d1"}, "clearLevel": 4})"},
        {"dailyReward[0]", R"({"dailyReward": [7], "clearLevel": 4})"},
        {"dailyReward[0].amount", R"({"dailyReward": [{"amount": "5"}], "clearLevel": 4})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        std::vector<std::string> adjusted;
        const JSONDataUser u = Read(c.text, &adjusted);
        // Just the innermost member that failed is listed: for a bad amount it is
        // 'dailyReward[0].amount', without an extra entry for the list around it.
        EXPECT_EQ(adjusted, std::vector<std::string>{c.member});
        EXPECT_EQ(u.clearLevel, 4);
        EXPECT_EQ(u.topLevel, 1);
        EXPECT_TRUE(u.isToggleHaptic);
        EXPECT_EQ(u.topScore, 0.0);
        EXPECT_EQ(u.totalEarnCoin, 0.0f);
        EXPECT_FALSE(u.tagId);
        // The list is absent when dailyReward itself had the wrong type. Where it was read, a
        // reward with an unusable amount keeps the initial 0.
        if (u.dailyReward) {
            for (const auto& reward : *u.dailyReward)
                EXPECT_EQ(reward.amount, 0);
        }
        ASSERT_EQ(log.Count(LogLevel::Warning), 1);
        // The closing quote is part of the search, so 'dailyReward' does not match a warning about
        // 'dailyReward[0]'.
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("'") + c.member + "'"), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, kSource), 1);
    }
}

TEST(JSONDataUserTest, TheProgressKeepsWhatItCanOfANumberThatIsNoLevel) {
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    struct Case {
        const char* text;
        int topLevel;
        int clearLevel;
        std::vector<std::string> adjusted;
    };
    // Numbers beyond the int range go to the nearest limit and fractions are cut off: 6.5 gives 6
    // and 5.999 gives 5. 4294967296 is 2^32, whose low 32 bits are zero, so plain truncation would
    // turn a high level into 0. 9223372036854775808 lies one above the largest 64-bit signed
    // integer. The list names clearLevel before topLevel although the texts have them the other
    // way round.
    const Case cases[] = {
        {R"({"topLevel": 9223372036854775808, "clearLevel": 5})", max, 5, {"topLevel"}},
        {R"({"topLevel": 4294967296, "clearLevel": 1e300})", max, max, {"clearLevel", "topLevel"}},
        {R"({"topLevel": -9223372036854775809, "clearLevel": -4294967296})",
         min,
         min,
         {"clearLevel", "topLevel"}},
        {R"({"topLevel": 6.5, "clearLevel": 5.999})", 6, 5, {"clearLevel", "topLevel"}},
        // Integral numbers in range read exactly, whatever their spelling.
        {R"({"topLevel": 2147483647, "clearLevel": 5.0})", max, 5, {}},
        {R"({"topLevel": -2147483648, "clearLevel": 5e0})", min, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        std::vector<std::string> adjusted;
        const JSONDataUser u = Read(c.text, &adjusted);
        EXPECT_EQ(u.topLevel, c.topLevel);
        EXPECT_EQ(u.clearLevel, c.clearLevel);
        EXPECT_EQ(adjusted, c.adjusted);
        EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(c.adjusted.size()));
        // These words belong to the warnings for numbers that were converted, so this count shows
        // that no level fell back to its initial value.
        EXPECT_EQ(log.Count(LogLevel::Warning, "it is taken as"),
                  static_cast<int>(c.adjusted.size()));
        for (const std::string& member : c.adjusted)
            EXPECT_EQ(log.Count(LogLevel::Warning, "'" + member + "'"), 1);
    }
    LogCapture log;
    // No `adjusted` list is passed here; the warning is logged all the same.
    Read(R"({"topLevel": 9223372036854775808})");
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "com.blobroad.game.user: member 'topLevel' should be a 32-bit integer but "
                        "is number 9223372036854775808; it is taken as 2147483647"),
              1);
}

TEST(JSONDataUserTest, EveryMemberNotTakenAsStoredIsListedOnceAndUnknownOnesAreNot) {
    std::vector<std::string> adjusted;
    const JSONDataUser u =
        Read(R"({"tagId": 12, "nickname": 1, "coinBalance": 40, "isToggleHaptic": "no",)"
             R"( "dailyReward": [7, {"id": "d2", "amount": "5"}, {"id": 3}], "topLevel": 6})",
             &adjusted);
    // The indices are those of the stored array. The 7 at index 0 is dropped, so the stored
    // element 1 becomes element 0 of the record. An object with one bad member is kept without
    // that member, which leaves two rewards out of three.
    EXPECT_EQ(adjusted, (std::vector<std::string>{"tagId", "isToggleHaptic", "dailyReward[0]",
                                                  "dailyReward[1].amount", "dailyReward[2].id"}));
    EXPECT_EQ(u.coinBalance, 40);
    EXPECT_EQ(u.topLevel, 6);
    ASSERT_TRUE(u.dailyReward);
    ASSERT_EQ(u.dailyReward->size(), 2u);
    EXPECT_EQ((*u.dailyReward)[0].id, "d2");
}

TEST(JSONDataUserTest, UnreadableTextIsAnErrorNamingTheSourceAndPosition) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // Positions count from 1 and may lie one past the end: {"topLevel": 3, has 15 bytes and the
    // error is at byte 16. In the next row the stray x is byte 17. Valid JSON that is not an
    // object is refused by its type, and 1e999 because it does not fit a double.
    const Case cases[] = {
        {"", "at byte 1"},
        {"garbage", "at byte 1"},
        {R"({"topLevel": 3,)", "at byte 16"},
        {R"({"topLevel": 3} x)", "at byte 17"},
        {"[1, 2]", "expected a JSON object, found array"},
        {"42", "expected a JSON object, found number 42"},
        {R"({"topScore": 1e999})", "unreadable JSON: number overflow parsing '1e999'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(JSONDataUser::FromJson(c.text, kSource, &error));
        // The error has to begin with the source name, while the reason may stand anywhere after
        // it.
        EXPECT_EQ(error.rfind(std::string(kSource) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
