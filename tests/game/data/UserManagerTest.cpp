#include "game/data/UserManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Messenger.h"
#include "game/data/JSONDataUser.h"
#include "game/data/User.h"
#include "game/flow/GameEvent.h"
#include "tests/game/data/UserTestScene.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using game::JSONDataUser;

const char* const kUserKey = "com.blobroad.game.user";
const char* const kBackupKey = "com.blobroad.game.user.corrupt";

class UserManagerTest : public testsupport::GameFixture {
protected:
    testsupport::UserTestScene scene;
    int broadcasts = 0;
    bool loadedWhenHeard = false;
    int topLevelWhenHeard = 0;

    // Builds the scene with a listener of the load broadcast and runs its start.
    void Launch() {
        broadcasts = 0;
        Load([this](engine::Application& a) {
            scene = testsupport::UserTestScene::Build(a);
            a.GetEngine().GetMessenger().AddListener(
                game::GameEvent::UPDATE_LOCAL_STORAGE_USER, std::function<void()>([this] {
                    ++broadcasts;
                    loadedWhenHeard = scene.userManager->IsLoaded();
                    topLevelWhenHeard = scene.user->topLevel();
                }));
        });
        EXPECT_FALSE(scene.userManager->IsLoaded());
        StepFrames(1);
    }

    JSONDataUser Stored() {
        std::string error;
        auto record = JSONDataUser::FromJson(Prefs().GetString(kUserKey), kUserKey, &error);
        EXPECT_TRUE(record) << error;
        return record.value_or(JSONDataUser{});
    }
};

TEST_F(UserManagerTest, AFirstLaunchStoresTheInitialRecordAtOnce) {
    Launch();
    EXPECT_TRUE(scene.userManager->IsLoaded());
    EXPECT_EQ(broadcasts, 1);
    const JSONDataUser stored = Stored();
    EXPECT_EQ(stored.topLevel, 1);
    EXPECT_EQ(stored.clearLevel, 0);
    EXPECT_EQ(stored.topScore, 0.0);
    EXPECT_TRUE(stored.isToggleSoundMusic);
    EXPECT_TRUE(stored.isToggleSoundSFX);
    EXPECT_TRUE(stored.isToggleHaptic);
    EXPECT_EQ(stored, JSONDataUser{});
}

TEST_F(UserManagerTest, ARelaunchReadsTheStoredRecordBeforeAnnouncingIt) {
    Launch();
    scene.user->ClearLevel(1);
    scene.user->TopScore(250);
    scene.user->SetTagId("Player54321");
    scene.user->SetLanguage(23);
    scene.userManager->SaveDataToLocalStorage();
    const JSONDataUser saved = scene.user->Data();

    NewRun();
    Launch();
    EXPECT_EQ(scene.user->Data(), saved);
    EXPECT_EQ(broadcasts, 1);
    EXPECT_TRUE(loadedWhenHeard);
    EXPECT_EQ(topLevelWhenHeard, 2);
    EXPECT_EQ(Stored(), saved);
}

TEST_F(UserManagerTest, UnreadableStoredTextIsKeptAsideAndTheGameGoesOn) {
    struct Case {
        const char* text;
        const char* position;  // in the error
    };
    const Case cases[] = {
        {"garbage", "at byte 1"},
        {R"({"topLevel": 7, "clearLevel": 6)", "at byte 32"},
        {"[7]", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NewRun();
        Prefs().DeleteAll();
        Prefs().SetString(kUserKey, c.text);
        LogCapture log;
        Launch();

        EXPECT_TRUE(scene.userManager->IsLoaded());
        EXPECT_EQ(broadcasts, 1);
        EXPECT_EQ(scene.user->Data(), JSONDataUser{});
        EXPECT_EQ(Stored(), JSONDataUser{});
        EXPECT_EQ(Prefs().GetString(kBackupKey), c.text);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, kUserKey), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, c.position), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, kBackupKey), 1);
    }
}

TEST_F(UserManagerTest, AnEmptyStoredTextCountsAsNoRecord) {
    Prefs().SetString(kUserKey, "");
    LogCapture log;
    Launch();
    EXPECT_TRUE(scene.userManager->IsLoaded());
    EXPECT_EQ(broadcasts, 1);
    EXPECT_EQ(Stored(), JSONDataUser{});
    EXPECT_FALSE(Prefs().HasKey(kBackupKey));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
