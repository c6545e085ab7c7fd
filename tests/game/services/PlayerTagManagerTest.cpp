#include "game/services/PlayerTagManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "game/data/JSONDataUser.h"
#include "game/data/User.h"
#include "tests/game/data/UserTestScene.h"
#include "tests/support/GameFixture.h"

namespace {

using game::JSONDataUser;

const char* const kUserKey = "com.blobroad.game.user";

class PlayerTagManagerTest : public testsupport::GameFixture {
protected:
    testsupport::UserTestScene scene;
    game::PlayerTagManager* tags = nullptr;
    int recordWrites = 0;
    std::vector<double> writeTimes;  // game seconds of each write of the record

    void Launch() {
        recordWrites = 0;
        writeTimes.clear();
        Prefs().Written.Add([this](std::string_view key) {
            if (key != kUserKey) return;
            ++recordWrites;
            writeTimes.push_back(Engine().GetTime().GameTime());
        });
        Load([this](engine::Application& a) {
            scene = testsupport::UserTestScene::Build(a);
            tags = scene.object->AddComponent<game::PlayerTagManager>();
        });
    }

    std::optional<std::string> StoredTag() {
        auto record = JSONDataUser::FromJson(Prefs().GetString(kUserKey), kUserKey);
        return record ? record->tagId : std::nullopt;
    }
};

TEST_F(PlayerTagManagerTest, AnAbsentOrEmptyTagIsReplacedAndSavedAStoredOneIsKept) {
    struct Case {
        const char* stored;  // the stored record; "" for none
        const char* kept;    // the tag expected to stay; nullptr: a new one is drawn
    };
    const Case cases[] = {
        {"", nullptr},
        {R"({"tagId": null})", nullptr},
        {R"({"tagId": ""})", nullptr},
        {R"({"tagId": "Player12345"})", "Player12345"},
        {R"({"tagId": "Ace"})", "Ace"},
    };
    const std::regex drawn("Player[0-9]{5}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        NewRun();
        Prefs().DeleteAll();
        if (*c.stored) Prefs().SetString(kUserKey, c.stored);
        Launch();

        StepFrames(1);  // the user record is loaded and saved back
        EXPECT_EQ(recordWrites, 1);
        EXPECT_EQ(tags->User(), "");
        StepSeconds(0.2);

        const std::string tag = tags->User();
        if (c.kept) {
            EXPECT_EQ(tag, c.kept);
            EXPECT_EQ(recordWrites, 1);
        } else {
            EXPECT_TRUE(std::regex_match(tag, drawn)) << tag;
            EXPECT_LT(std::stoi(tag.substr(6)), 99999);
            EXPECT_EQ(recordWrites, 2);
        }
        EXPECT_EQ(scene.user->tagId(), tag);
        EXPECT_EQ(StoredTag(), tag);
    }
}

// The tag is drawn and saved 0.1 s after the start (when the record was loaded and saved back),
// not before and not later than the frame that reaches 0.1 s.
TEST_F(PlayerTagManagerTest, TheTagIsWrittenOneTenthOfASecondAfterTheStart) {
    Launch();
    StepFrames(1);
    ASSERT_EQ(writeTimes.size(), 1u);  // the start's save of the loaded record
    StepSeconds(0.05);
    EXPECT_EQ(tags->User(), "");
    EXPECT_EQ(StoredTag(), std::nullopt);
    EXPECT_EQ(recordWrites, 1);

    StepSeconds(0.1);
    ASSERT_EQ(writeTimes.size(), 2u);
    const double delay = writeTimes[1] - writeTimes[0];
    EXPECT_GE(delay, 0.1 - 1e-6);
    EXPECT_LE(delay, 0.1 + 1.0 / 60 + 1e-6);
    EXPECT_EQ(StoredTag(), tags->User());
}

// The number comes from the run's seeded random source: the same seed draws the same tag, other
// seeds draw others, all within 10000..99998.
TEST_F(PlayerTagManagerTest, TheNumberIsDrawnFromTheRunsSeed) {
    auto tagFor = [this](uint64_t seed) {
        engine::ApplicationOptions options;
        options.seed = seed;
        NewRun(options);
        Prefs().DeleteAll();
        Launch();
        StepSeconds(0.2);
        return tags->User();
    };
    std::set<std::string> drawn;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        const std::string tag = tagFor(seed);
        ASSERT_EQ(tag.size(), 11u) << tag;
        const int n = std::stoi(tag.substr(6));
        EXPECT_GE(n, 10000) << tag;
        EXPECT_LT(n, 99999) << tag;
        drawn.insert(tag);
    }
    EXPECT_EQ(drawn.size(), 8u) << "each seed draws its own tag";
    EXPECT_EQ(tagFor(3), tagFor(3)) << "a seed always draws the same tag";
}

TEST_F(PlayerTagManagerTest, SettingTheTagStoresItInTheRecordAndSavesIt) {
    Launch();
    StepFrames(1);
    const int before = recordWrites;
    tags->SetUser("Champion");
    EXPECT_EQ(tags->User(), "Champion");
    EXPECT_EQ(scene.user->tagId(), "Champion");
    EXPECT_EQ(recordWrites, before + 1);
    EXPECT_EQ(StoredTag(), "Champion");
}

}  // namespace
