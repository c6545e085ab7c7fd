/*
 * Runs the user manager through launches, saves and restarts on a real preference store in the
 * fixture's data directory. Launch builds the scene, listens for the load broadcast and steps the
 * one frame in which the record is read; NewRun then starts another run over the same stored data.
 * Tests compare three views of the record: the live User, the stored text parsed again by Stored,
 * and the raw text under the user and backup keys. Where stored data is damaged or odd, they also
 * check what was logged and what was kept aside.
 */
#include "game/data/UserManager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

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
// The original text goes here when the stored record could not be read, or was not read exactly as
// written, before the record under kUserKey is replaced.
const char* const kBackupKey = "com.blobroad.game.user.corrupt";

class UserManagerTest : public testsupport::GameFixture {
protected:
    testsupport::UserTestScene scene;
    int broadcasts = 0;
    // This and topLevelWhenHeard are taken inside the broadcast's callback, so they show what a
    // listener finds at that moment, not what is true once the frame is over.
    bool loadedWhenHeard = false;
    int topLevelWhenHeard = 0;

    // Builds the scene with a listener of the load broadcast and runs its start.
    void Launch() {
        // Reset for each launch, so a test with several runs can expect exactly one broadcast from
        // each.
        broadcasts = 0;
        Load([this](engine::Application& a) {
            scene = testsupport::UserTestScene::Build(a);
            // The listener is added while the scene is being built, before the first frame; added
            // any later, it would miss the broadcast.
            a.GetEngine().GetMessenger().AddListener(
                game::GameEvent::UPDATE_LOCAL_STORAGE_USER, std::function<void()>([this] {
                    ++broadcasts;
                    loadedWhenHeard = scene.userManager->IsLoaded();
                    topLevelWhenHeard = scene.user->topLevel();
                }));
        });
        // Building the scene must not load the record yet; that happens in the frame stepped next.
        EXPECT_FALSE(scene.userManager->IsLoaded());
        StepFrames(1);
    }

    std::filesystem::path StoreFile() const { return dataDir / "prefs.sqlite3"; }

    // Ends the run and writes one row into the store's file as another program could.
    void StoreRowBetweenRuns(const char* key, int type, const std::string& text) {
        // The application is ended first, so the running game does not have the store open while
        // this second connection writes to it.
        app.reset();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES(?1, ?2, ?3)", -1, &s,
                                     nullptr),
                  SQLITE_OK);
        // SQLITE_STATIC means SQLite keeps the pointer without copying, so key and text must stay
        // alive until the statement is finalized; both outlive this call.
        sqlite3_bind_text(s, 1, key, -1, SQLITE_STATIC);
        sqlite3_bind_int(s, 2, type);
        sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
        // The statement has to be finalized before the close, since sqlite3_close refuses while
        // one is still open.
        sqlite3_finalize(s);
        sqlite3_close(db);
        NewRun();
    }

    // Parses what is really in the store, not the live User. If the text cannot be parsed, the
    // check fails with the parser's error and a default record is returned so the test can go on.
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
    // Comparing the whole record also covers the members not named above.
    EXPECT_EQ(stored, JSONDataUser{});
}

TEST_F(UserManagerTest, ARelaunchReadsTheStoredRecordBeforeAnnouncingIt) {
    Launch();
    scene.user->ClearLevel(1);
    scene.user->TopScore(250);
    scene.user->SetTagId("Player54321");
    scene.user->SetLanguage(23);
    scene.userManager->SaveDataToLocalStorage();
    // A copy, taken before NewRun, because Launch points the scene at the new run's objects.
    const JSONDataUser saved = scene.user->Data();

    NewRun();
    Launch();
    EXPECT_EQ(scene.user->Data(), saved);
    EXPECT_EQ(broadcasts, 1);
    EXPECT_TRUE(loadedWhenHeard);
    // The initial top level is 1 and ClearLevel(1) moved it to 2, so hearing 2 proves the stored
    // record was in place before the broadcast.
    EXPECT_EQ(topLevelWhenHeard, 2);
    EXPECT_EQ(Stored(), saved);
}

// Each save stores the record as it is then, whole, whether its text grew or shrank since the
// last one.
TEST_F(UserManagerTest, EachSaveStoresTheWholeRecordOfThatMoment) {
    Launch();
    // The second reward lacks both optional values, so the save is tried with them present and
    // absent.
    const std::vector<game::DailyReward> rewards = {{"d1", "coin", 50, true, "2024-05-01"},
                                                    {"d2", std::nullopt, 7, false, std::nullopt}};
    // The raw text is compared first, which would show leftovers of a longer earlier save, and
    // then the record parsed from it.
    const auto save = [&] {
        scene.userManager->SaveDataToLocalStorage();
        EXPECT_EQ(Prefs().GetString(kUserKey), scene.user->Data().ToJson());
        EXPECT_EQ(Stored(), scene.user->Data());
    };
    scene.user->SetTagId("A rather long player tag of many letters");
    scene.user->SetDailyReward(rewards);
    scene.user->SetTopScore(1234.5625);
    save();
    scene.user->SetTagId(std::nullopt);
    scene.user->SetDailyReward(std::vector<game::DailyReward>{rewards[1]});
    scene.user->SetTopScore(0);
    save();
    // No reward list at all, as distinct from a list that has become shorter.
    scene.user->SetDailyReward(std::nullopt);
    save();
}

TEST_F(UserManagerTest, UnreadableStoredTextIsKeptAsideAndTheGameGoesOn) {
    struct Case {
        const char* text;
        const char* position;  // in the error
    };
    // The second text is 31 bytes long and lacks its closing brace, so the error lies at byte 32,
    // just past the end. The third is valid JSON but not an object, so it has no byte position to
    // report.
    const Case cases[] = {
        {"garbage", "at byte 1"},
        {R"({"topLevel": 7, "clearLevel": 6)", "at byte 32"},
        {"[7]", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        NewRun();
        // Clears what the previous case left, the backup included, so that the backup found later
        // must come from this launch.
        Prefs().DeleteAll();
        Prefs().SetString(kUserKey, c.text);
        LogCapture log;
        Launch();

        EXPECT_TRUE(scene.userManager->IsLoaded());
        EXPECT_EQ(broadcasts, 1);
        EXPECT_EQ(scene.user->Data(), JSONDataUser{});
        EXPECT_EQ(Stored(), JSONDataUser{});
        EXPECT_EQ(Prefs().GetString(kBackupKey), c.text);
        // With one error in total, the three counts below must all match that same entry: it names
        // the record, the reason and the place where the text is kept.
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, kUserKey), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, c.position), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, kBackupKey), 1);
    }
}

TEST_F(UserManagerTest, ARecordNotReadAsWrittenIsKeptAsideAndItsProgressStays) {
    const int max = std::numeric_limits<int>::max();
    struct Case {
        const char* text;
        int type;  // of the row: 2 is text, as the store writes it
        int topLevel;
        int clearLevel;
        const char* warning;  // names what was not read as written; nullptr: read exactly
    };
    // A member that cannot be read falls back alone: "x" as topLevel gives the initial 1 while
    // clearLevel stays 5. The number 9223372036854775808 is one above the 64-bit signed maximum
    // and is held at the largest int. Rows of type 0 or 9 still yield their text, but count as not
    // stored as written.
    const Case cases[] = {
        {R"({"clearLevel":5,"topLevel":"x","coinBalance":40})", 2, 1, 5,
         "members not read as stored: topLevel;"},
        {R"({"clearLevel":5,"topLevel":6,"coinBalance":40,"dailyReward":5})", 2, 6, 5,
         "members not read as stored: dailyReward;"},
        {R"({"clearLevel":5,"topLevel":6,"coinBalance":40,"tagId":12,"holdCount":"7"})", 2, 6, 5,
         "members not read as stored: tagId, holdCount;"},
        {R"({"clearLevel":5,"topLevel":9223372036854775808,"coinBalance":40})", 2, max, 5,
         "members not read as stored: topLevel;"},
        {R"({"clearLevel":5,"topLevel":6,"coinBalance":40})", 0, 6, 5,
         "the record is stored as type 0 holding text, not as a string"},
        {R"({"clearLevel":5,"topLevel":6,"coinBalance":40})", 9, 6, 5,
         "the record is stored as type 9 holding text, not as a string"},
        // Members the format does not name are dropped by design: nothing to keep.
        {R"({"clearLevel":5,"topLevel":6,"coinBalance":40,"nickname":"x"})", 2, 6, 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // This has to come before StoreRowBetweenRuns, which ends the current run before it writes
        // the row.
        Prefs().DeleteAll();
        StoreRowBetweenRuns(kUserKey, c.type, c.text);
        {
            LogCapture log;
            Launch();
            EXPECT_EQ(scene.user->topLevel(), c.topLevel);
            EXPECT_EQ(scene.user->clearLevel(), c.clearLevel);
            EXPECT_EQ(scene.user->coinBalance(), 40);
            // The launch has already saved the record as it was understood, which is why the
            // original text has to be under the backup key by now.
            EXPECT_EQ(Stored(), scene.user->Data());
            EXPECT_EQ(log.Count(LogLevel::Error), 0);
            if (c.warning) {
                EXPECT_EQ(Prefs().GetString(kBackupKey), c.text);
                ASSERT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
                for (const auto& entry : log.Entries()) {
                    // Other warnings may be in the log; only the one about this record is
                    // examined.
                    if (entry.message.find(c.warning) == std::string::npos) continue;
                    // Searching backwards from position 0 can match only at the start, so this
                    // requires the message to begin with the record's key.
                    EXPECT_EQ(entry.message.rfind(std::string(kUserKey) + ": ", 0), 0u);
                    EXPECT_NE(entry.message.find(std::string("kept under ") + kBackupKey),
                              std::string::npos)
                        << entry.message;
                }
            } else {
                EXPECT_FALSE(Prefs().HasKey(kBackupKey));
                EXPECT_EQ(log.Count(LogLevel::Warning), 0);
            }
        }
        // The next run reads the record saved over it as it was written, and the kept text stays.
        const JSONDataUser saved = scene.user->Data();
        NewRun();
        LogCapture log;
        Launch();
        EXPECT_EQ(scene.user->Data(), saved);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        if (c.warning) {
            EXPECT_EQ(Prefs().GetString(kBackupKey), c.text);
        }
    }
}

TEST_F(UserManagerTest, ADamagedStoreIsMovedAsideAndProgressIsSavedAgain) {
    Launch();
    // The filler makes the file large enough that cutting it in half loses real content.
    for (int i = 0; i < 100; ++i)  // a store of some pages, as after a while of play
        Prefs().SetString("filler" + std::to_string(i), std::string(100, 'f'));
    scene.user->ClearLevel(1);
    scene.userManager->SaveDataToLocalStorage();
    // The run is ended so that the file is closed before its bytes are read and cut.
    app.reset();
    std::string damaged;
    {
        std::ifstream in(StoreFile(), std::ios::binary);
        damaged.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The copy in memory is cut to the same half as the file, to be compared at the end with the
    // file that was moved aside.
    damaged.resize(damaged.size() / 2);
    std::filesystem::resize_file(StoreFile(), damaged.size());

    // The first run after the damage starts afresh, and saves.
    {
        LogCapture log;
        // The capture is already running here, so messages count whether they come from starting
        // the run or from launching the scene.
        NewRun();
        Launch();
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, StoreFile().string() + " are damaged"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "new store starts at " + StoreFile().string()), 1);
    }
    EXPECT_EQ(scene.user->topLevel(), 1);
    // Two clears move the top level from 1 to 3, a value that neither a fresh record nor the lost
    // one (2) would show after the next launch.
    scene.user->ClearLevel(1);
    scene.user->ClearLevel(2);
    scene.user->TopScore(300);
    scene.userManager->SaveDataToLocalStorage();
    const JSONDataUser saved = scene.user->Data();

    // The second starts where the first ended.
    LogCapture log;
    NewRun();
    Launch();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(scene.user->Data(), saved);
    EXPECT_EQ(scene.user->topLevel(), 3);

    std::vector<std::filesystem::path> aside;
    // Only the start of the name is matched, as what follows "corrupt-" is not fixed here.
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        if (entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0)
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);  // no companions were left beside the damaged file
    std::ifstream in(aside.front(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              damaged);
}

TEST_F(UserManagerTest, AnEmptyStoredTextCountsAsNoRecord) {
    Prefs().SetString(kUserKey, "");
    LogCapture log;
    Launch();
    EXPECT_TRUE(scene.userManager->IsLoaded());
    EXPECT_EQ(broadcasts, 1);
    EXPECT_EQ(Stored(), JSONDataUser{});
    // The key exists but holds nothing worth keeping, so unlike unreadable text it leads to
    // neither a backup nor an error.
    EXPECT_FALSE(Prefs().HasKey(kBackupKey));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
