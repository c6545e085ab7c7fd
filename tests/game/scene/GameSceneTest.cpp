// The whole game scene, headless: start-up timeline, the stored user record, the mode cycle.
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Text.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/data/User.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"
#include "game/flow/GameMode.h"
#include "game/level/LevelLoader.h"
#include "game/scene/GameScene.h"
#include "game/timescale/GlobalClock.h"
#include "game/timescale/TimeScaleControl.h"
#include "tests/game/data/UserRecordMembers.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestScene.h"

namespace {

using nlohmann::json;

constexpr const char* kUserKey = "com.blobroad.game.user";

class GameSceneTest : public testsupport::GameFixture {
protected:
    // One parsed object per trace line, in the order written. It belongs to the test and not to
    // the run, so a test that loads several runs and counts events must clear it between them.
    std::vector<json> trace;

    /// The game's scene; with `autoplayPlays` above 0 the built-in player plays.
    void LoadGame(int autoplayPlays = 0) {
        game::GameSceneOptions options = testsupport::ShippedScene();
        options.autoplayPlays = autoplayPlays;
        LoadScene(options);
    }
    void LoadScene(const game::GameSceneOptions& options) {
        // The sink goes in before the load so that lines written while the scene is built are kept
        // as well. It is set on the current engine, hence again on each load after a NewRun.
        Engine().GetTrace().SetSink(
            [this](std::string_view line) { trace.push_back(json::parse(line)); });
        Load([options](engine::Application& a) { game::BuildGameScene(a, options); });
    }

    /// The names of `object`'s children.
    static std::vector<std::string> ChildNames(const engine::SceneObject& object) {
        std::vector<std::string> names;
        for (int i = 0; i < object.ChildCount(); ++i)
            names.push_back(object.Child(i)->Name());
        return names;
    }

    // Press and release fall in separate frames, so the game sees each of them in a step of its
    // own. A tap therefore costs 2/60 s of the timeline.
    void Tap() {
        app->Inject({0, engine::PointerScriptEvent::Kind::Down, 0.5f, 0.5f});
        StepFrames(1);
        app->Inject({0, engine::PointerScriptEvent::Kind::Up, 0, 0});
        StepFrames(1);
    }

    // Needs a loaded scene, as the root object is dereferenced without a check.
    game::BaseApplication& Root() { return *Scene().FindObjectOfType<game::BaseApplication>(true); }
    game::Game& PlayState() { return Root().Model().Game(); }

    /// Game time of the first trace line of event `ev` whose `key` equals `value`; -1 if none.
    double FirstTime(const std::string& ev, const std::string& key,
                     const std::string& value) const {
        // `contains` comes first because reading a missing key of a const json object is
        // undefined. "ev" is read without that check, so each trace line has to carry it.
        for (const json& l : trace)
            if (l["ev"] == ev && l.contains(key) && l[key] == value) return l["t"].get<double>();
        return -1;
    }
    // Compares JSON strings: a member holding the number 1 does not match the value "1".
    int Count(const std::string& ev, const std::string& key, const std::string& value) const {
        int n = 0;
        for (const json& l : trace)
            n += l["ev"] == ev && l.contains(key) && l[key] == value;
        return n;
    }
};

// Times in the trace fall on frame steps, so an event may be off by up to one frame; the small
// extra at each use absorbs rounding.
constexpr double kFrame = 1.0 / 60.0;

TEST_F(GameSceneTest, StartUpEntersTitleAfterTwoTenthsAndHomeOneAndAHalfSecondsLater) {
    LoadGame();
    StepSeconds(5);
    const double title = FirstTime("log", "msg", "ProcessIn : Title");
    EXPECT_NEAR(title, 0.2, kFrame + 1e-6);
    EXPECT_NEAR(FirstTime("mode", "to", "Title"), 0.2, kFrame + 1e-6);
    // 0.2 s to the title and 1.5 s more give 1.7. An event that never came would read -1 and fail.
    EXPECT_NEAR(FirstTime("mode", "to", "Home"), 1.7, kFrame + 1e-6);
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::Home);
    EXPECT_EQ(Engine().GetTime().TargetFrameRate(), 60);
    // Lower bounds, so a capacity that has grown beyond them passes too.
    EXPECT_GE(Engine().Tweens().TweenCapacity(), 1250);
    EXPECT_GE(Engine().Tweens().SequenceCapacity(), 175);
}

TEST_F(GameSceneTest, AFirstLaunchStoresTheInitialUserRecordWithEveryMemberInOrder) {
    LoadGame();
    StepSeconds(1);
    ASSERT_TRUE(Prefs().HasKey(kUserKey));
    // ordered_json keeps the members as they stand in the text; plain json would sort them by name
    // and the order check below would mean nothing.
    const auto record = nlohmann::ordered_json::parse(Prefs().GetString(kUserKey));
    EXPECT_EQ(record["topLevel"], 1);
    EXPECT_EQ(record["clearLevel"], 0);
    EXPECT_EQ(record["topScore"], 0);
    for (const char* toggle : {"isToggleSoundMusic", "isToggleSoundSFX", "isToggleHaptic"})
        EXPECT_EQ(record[toggle], true) << toggle;
    std::vector<std::string> names;
    for (auto it = record.begin(); it != record.end(); ++it)
        names.push_back(it.key());
    EXPECT_EQ(names, testsupport::UserRecordMembers());
    EXPECT_GE(Count("prefs", "key", kUserKey), 1);
}

TEST_F(GameSceneTest, ARelaunchReadsTheStoredRecordAndDropsUnknownMembers) {
    // Set before the load, which reads it. "someday" stands for a member the game does not know; a
    // number and a fraction check that known values come through unchanged.
    Prefs().SetString(kUserKey, R"({"topLevel": 4, "topScore": 12.5, "someday": [1, 2]})");
    LoadGame();
    StepSeconds(2);
    EXPECT_EQ(Root().Model().User().topLevel(), 4);
    EXPECT_EQ(PlayState().CurrentLevel(), 4);
    // Reads the text back from the preferences, which shows that the launch has also rewritten the
    // record and not just skipped the unknown member in memory.
    const json record = json::parse(Prefs().GetString(kUserKey));
    EXPECT_FALSE(record.contains("someday"));
    EXPECT_EQ(record["topScore"], 12.5);

    // The second launch reads what the first one wrote, so the rewritten text has to be loadable
    // in its turn.
    NewRun();
    LoadGame();
    StepSeconds(2);
    EXPECT_EQ(Root().Model().User().topLevel(), 4);
}

TEST_F(GameSceneTest, AnUnreadableRecordStartsFreshAndKeepsTheTextUnderTheBackupKey) {
    // Cut off in the middle of the object. The 9 can still be read by eye but must not be
    // salvaged: the level falls back to 1.
    const std::string garbage = "{\"topLevel\": 9, oops";
    Prefs().SetString(kUserKey, garbage);
    LoadGame();
    StepSeconds(2);
    EXPECT_EQ(Root().Model().User().topLevel(), 1);
    EXPECT_EQ(Prefs().GetString(std::string(kUserKey) + ".corrupt"), garbage);
    EXPECT_EQ(json::parse(Prefs().GetString(kUserKey))["topLevel"], 1);
}

TEST_F(GameSceneTest, APressInHomeStartsAPlayAndTheEventHubClosesTheCycle) {
    LoadGame();
    // Home comes at 1.7 s and takes presses 0.7 s later, at 2.4. The first tap, at 2.0, is too
    // early; the second, after another half second, is past that point.
    StepSeconds(2);
    ASSERT_EQ(PlayState().CurrentGameMode(), game::GameMode::Home);
    Tap();  // the home screen is still fading in: no play
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::Home);
    StepSeconds(0.5);
    Tap();
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::Play);
    EXPECT_EQ(Count("sdk", "name", "GameStarted"), 1);

    // Success: the level is recorded as cleared and the next play starts one level higher.
    Root().Manager().Event().OnGameModeEndSuccess();
    StepFrames(1);
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::EndSuccess);
    EXPECT_EQ(Root().Model().User().topLevel(), 2);
    EXPECT_EQ(Count("sdk", "name", "GameFinished"), 1);
    Root().Manager().Event().OnGameModeHome();
    StepSeconds(1.5);  // home 0.55 s later, pressable 0.7 s after that
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::Home);
    EXPECT_EQ(PlayState().CurrentLevel(), 2);

    // Failure: the same level again.
    Tap();
    ASSERT_EQ(PlayState().CurrentGameMode(), game::GameMode::Play);
    Root().Manager().Event().OnGameModeEndFail();
    StepSeconds(0.5);
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::EndFail);
    // FirstTime gives -1 when the line is missing, so anything above 0 proves it was logged. The 2
    // is the level reached by the success before.
    EXPECT_TRUE(FirstTime("log", "msg", "LevelFailed : 2") > 0);
    Root().Manager().Event().OnGameModeHome();
    StepSeconds(1);
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::Home);
    EXPECT_EQ(PlayState().CurrentLevel(), 2);
    // Once from the start-up, once after the success and once after the failure.
    EXPECT_EQ(Count("mode", "to", "Home"), 3);
}

}  // namespace

// The success screen drawn over the game: its score counts up to the play's points times ten with
// group separators. With BLOBROAD_SCREENSHOT_DIR set the frame is kept as success-score.png there.
TEST_F(GameSceneTest, TheSuccessScreenDrawsTheCountedScoreWithGroupSeparators) {
    // The renderer belongs to the run, so the offscreen run has to replace the fixture's own
    // before the scene is loaded.
    NewRun(Offscreen());
    LoadGame();
    if (!app->GetRenderer()) GTEST_SKIP() << "no offscreen GL here";
    StepSeconds(2.5);
    Tap();
    ASSERT_EQ(PlayState().CurrentGameMode(), game::GameMode::Play);
    StepSeconds(2);
    PlayState().UpdateScorePoint(100);
    // Points add up: 100 + 23.4 = 123.4, times ten is 1234, drawn as "1,234". The fraction shows
    // that the factor is applied before the value is cut to a whole number.
    PlayState().UpdateScorePoint(23.4f);
    Root().Manager().Event().OnGameModeEndSuccess();
    StepSeconds(1.6);  // faded in after 0.5 s, counted up over 1 s
    engine::SceneObject* screen = Scene().FindDeep("SuccessScreen");
    // The guard turns a missing screen into a failed assertion below instead of a null
    // dereference.
    engine::SceneObject* score = screen ? screen->FindDeep("Score") : nullptr;
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->GetComponent<engine::Text>()->GetText(), "1,234");
    if (const char* dir = std::getenv("BLOBROAD_SCREENSHOT_DIR")) {
        std::string error;
        EXPECT_TRUE(app->GetRenderer()->SavePng(std::string(dir) + "/success-score.png", &error))
            << error;
    }
}

// The device language picks the screens' texts; a language the document does not list is English.
TEST_F(GameSceneTest, TheHomePromptFollowsTheDeviceLanguage) {
    struct Case {
        engine::SystemLanguage language;
        const char* prompt;
    };
    for (const Case& c : {Case{engine::SystemLanguage::Japanese, "タップしてプレイ"},
                          Case{engine::SystemLanguage::Italian, "TAP TO PLAY"}}) {
        SCOPED_TRACE(c.prompt);
        // The language is an option of the application, so each case needs a run of its own and
        // cannot switch it in a loaded scene.
        engine::ApplicationOptions options;
        options.language = c.language;
        NewRun(options);
        LoadGame();
        StepSeconds(2.5);
        engine::SceneObject* prompt = Scene().FindDeep("HomeScreen")->FindDeep("Prompt");
        EXPECT_EQ(prompt->FindDeep("Text")->GetComponent<engine::Text>()->GetText(), c.prompt);
    }
}

// The builder's switches, as the tests use them: each leaves out only what it names.
TEST_F(GameSceneTest, EachSwitchLeavesOutOnlyWhatItNames) {
    struct Case {
        const char* name;
        game::GameSceneOptions options;
        // What the case expects to see: whether Title is entered, and whether the cameras and the
        // sky exist.
        bool startsUp, cameras;
        std::vector<std::string> levels;
    };
    game::GameSceneOptions noStartUp = testsupport::ShippedScene();
    noStartUp.startUp = false;
    game::GameSceneOptions noCameras = testsupport::ShippedScene();
    noCameras.cameras = false;
    // Taken from the folder itself, so adding a level file needs no change here. The assertion
    // below matters because two empty lists would compare equal.
    std::vector<std::string> shipped;  // "Level1".."LevelN", one per level file
    for (size_t i = 1; i <= game::LevelLoader::LevelFiles(noStartUp.levelsDir).size(); ++i)
        shipped.push_back("Level" + std::to_string(i));
    ASSERT_FALSE(shipped.empty());
    const Case cases[] = {
        {"as shipped", testsupport::ShippedScene(), true, true, shipped},
        {"no start-up", noStartUp, false, true, shipped},
        {"no cameras", noCameras, true, false, shipped},
        {"own levels",
         testsupport::TestLevelsScene({"Level2", "Level7"}),
         false,
         true,
         {"Level2", "Level7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewRun();
        // Without this the Title entered by the first case would still be counted in the second,
        // which expects none.
        trace.clear();
        LoadScene(c.options);
        // Title is due at 0.2 s, so half a second is enough to see it or to see that it stays out.
        StepSeconds(0.5);
        EXPECT_EQ(Count("mode", "to", "Title"), c.startsUp ? 1 : 0);
        EXPECT_EQ(Scene().FindDeep("Cameras") != nullptr, c.cameras);
        EXPECT_EQ(Scene().FindDeep("Sky") != nullptr, c.cameras);
        // Compares the whole list, so a surplus level or a different order fails as well as a
        // missing one.
        EXPECT_EQ(ChildNames(*Scene().FindDeep("LevelFactory")), c.levels);
        for (const char* part : {"App", "Model", "Canvas", "HomeScreen", "DebugConsole",
                                 "GameModeManager", "PlayerSolver", "PlayerFollow", "Sun"})
            EXPECT_NE(Scene().FindDeep(part), nullptr) << part;
    }
}

// The built-in player presses the fail screen's RETRY where it is drawn, once it takes presses.
TEST_F(GameSceneTest, TheBuiltInPlayerPressesRetryAfterAFailure) {
    LoadGame(2);
    // Home takes presses from 2.4 s, so by now the built-in player has started the play without a
    // tap from the test.
    StepSeconds(3);
    ASSERT_EQ(PlayState().CurrentGameMode(), game::GameMode::Play);
    Root().Manager().Event().OnGameModeEndFail();
    StepSeconds(2.5);
    // The log line proves that the button itself was pressed; the mode alone could not tell how
    // home was reached. The level stays at 1 because the play failed.
    EXPECT_EQ(Count("log", "msg", "Retry!!!"), 1);
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::Home);
    EXPECT_EQ(PlayState().CurrentLevel(), 1);
}

// The scene holds one time-scale control, carrying the root clock, which runs at 1 once started.
TEST_F(GameSceneTest, TheSceneHoldsTheTimeScaleControlWithTheRootClock) {
    LoadGame();
    // Long enough for the start-up to run, since the clock's scale is checked as it stands once
    // started.
    StepSeconds(0.5);
    game::TimeScaleControl* control = game::TimeScaleControl::Instance(Scene());
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Owner().Name(), "TimeScaleControl");
    EXPECT_FLOAT_EQ(control->GetGlobalClock("Root").timeScale, 1);
}
