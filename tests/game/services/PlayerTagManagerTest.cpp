#include "game/services/PlayerTagManager.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>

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

    void Launch() {
        recordWrites = 0;
        Prefs().Written.Add([this](std::string_view key) { recordWrites += key == kUserKey; });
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
