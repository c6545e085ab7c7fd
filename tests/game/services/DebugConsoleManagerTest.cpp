/*
 * Drives the debug console inside the built game scene and checks its effect on the play state,
 * the stored preferences, the status line and the game. One fixture builds a single-level scene
 * without the start-up and keeps pointers to its parts; the other loads the whole game and judges
 * it by its trace. Stored preferences link one launch to the next: a test changes them through the
 * console, starts a new run and loads again. That load also renews the pointers, so nothing taken
 * from the earlier run may be used after it.
 */
#include "game/services/DebugConsoleManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Messenger.h"
#include "engine/core/Scene.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Application.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/data/User.h"
#include "game/flow/Game.h"
#include "game/flow/GameEvent.h"
#include "game/flow/GameMode.h"
#include "game/flow/InputManager.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/scene/DebugConsoleScene.h"
#include "game/scene/GameScene.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestScene.h"

namespace {

using engine::PointerScriptEvent;
using game::DebugConsoleManager;
using game::DebugUpdateData;
using game::Game;

// Presses keys on the keyboard during the frame, before the console reads it (created first).
class KeyPresser : public engine::Component {
public:
    // Keeps a reference, so the keyboard has to outlive this component.
    explicit KeyPresser(engine::KeyboardInput& keyboard) : keyboard_(keyboard) {}
    // A request for one press: a test sets it, and the next Update carries it out and clears it.
    bool backquote = false;
    void Update() override {
        if (backquote) keyboard_.KeyPressed(engine::Key::Backquote);
        // Left set, it would press the key again in each following frame and toggle the console
        // back.
        backquote = false;
    }

private:
    engine::KeyboardInput& keyboard_;
};

// The game's scene without the root's start-up, read through its console: the play-state record,
// the game's UI root and the console's UI under the canvas. The key presser comes first, so it
// presses before the console reads the keyboard.
class DebugConsoleManagerTest : public testsupport::GameFixture {
protected:
    // These point into the scene of the current run. Launch fills them, so after a NewRun they are
    // stale until Launch has run again.
    Game* game = nullptr;
    DebugConsoleManager* console = nullptr;
    engine::SceneObject* gui = nullptr;
    engine::SceneObject* canvas = nullptr;
    KeyPresser* keys = nullptr;
    // Copies of the repaint messages since the last clear. Tests clear it just before the action
    // whose messages they count.
    std::vector<DebugUpdateData> repaints;

    void SetUp() override {
        GameFixture::SetUp();
        Launch();
    }

    /// Builds the scene in the current run and runs its first frame (the start phase).
    void Launch() {
        repaints.clear();
        Load([this](engine::Application& a) {
            keys = Scene().CreateObject("Keys")->AddComponent<KeyPresser>(a.Keyboard());
            const game::GameSceneParts s =
                game::BuildGameScene(a, testsupport::TestLevelsScene({"Level1"}));
            game = s.game;
            console = s.managers.debugConsole;
            gui = s.screens.guiRoot;
            canvas = s.canvas;
        });
        // Added after the build and before the first frame, so a repaint sent in the start phase
        // would be recorded. The listener goes to the current engine's messenger, which is why
        // each launch adds it anew.
        Engine().GetMessenger().AddListener<const DebugUpdateData&>(
            game::GameEvent::DEBUG_EDITOR_REPAINT,
            [this](const DebugUpdateData& d) { repaints.push_back(d); });
        StepFrames(1);
    }
    void Relaunch() {
        // The new run has to come first, since Launch loads into whatever run is current.
        NewRun();
        Launch();
    }

    // The path starts below the canvas. A path that does not exist is reported by name.
    engine::SceneObject& Ui(const char* path) {
        engine::SceneObject* o = canvas->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // Works with the console closed: tests flip switches here without ever showing the panel.
    engine::Toggle& Toggle(const char* name) {
        return *Ui((std::string("DebugConsole/Container/Console/") + name).c_str())
                    .GetComponent<engine::Toggle>();
    }
    engine::InputField& Field(const char* name) {
        return *Ui((std::string("DebugConsole/Container/Console/") + name).c_str())
                    .GetComponent<engine::InputField>();
    }
    std::string StatusText() {
        return Ui("DebugConsole/BottomInfo").GetComponent<engine::Text>()->GetText();
    }
    void TapCorner() {
        // Positions are fractions of the screen with y pointing up, so this is 2% in from the left
        // and 1% below the top. Down and up take a frame each, 1/30 s for the whole tap.
        app->Inject({0, PointerScriptEvent::Kind::Down, 0.02f, 0.99f});
        StepFrames(1);
        app->Inject({0, PointerScriptEvent::Kind::Up, 0.02f, 0.99f});
        StepFrames(1);
    }
};

// --- the status line ---

struct StatusCase {
    const char* name;
    // The switches, as the test copies them onto the play state. `randomBgm` works the other way
    // round from the rest: the music is named while it is false and left out while it is true.
    bool timer, tutorial, neverDie, fix, jump, randomBgm, skin, remote, ads;
    game::SoundCategory bgm;
    // Compared as a whole, with colour tags and leading spaces.
    const char* expected;
};

// Parts alternate between plain and grey, starting plain, and a part that is off takes no turn.
// With fix, jump, Bgm3 and skin on, they come out plain, grey, plain, grey. Tutorial takes its
// turn but is itself written plain and without a leading space: after Timer it uses up the grey
// turn, so NeverDieMode is plain again, whereas without it NeverDieMode is grey.
const StatusCase kStatusCases[] = {
    {"NothingOnShowsTheMusic", false, false, false, false, false, false, false, false, false,
     game::SoundCategory::None, " NONE"},
    {"TimerIsPlainAndShadesNeverDie", true, false, true, false, false, true, false, false, false,
     game::SoundCategory::None, " Timer(0.0)<color=#6E6E6EFF> NeverDieMode</color>"},
    {"TutorialFlipsSoNeverDieIsPlain", true, true, true, false, false, true, false, false, false,
     game::SoundCategory::None, " Timer(0.0)Tutorial NeverDieMode"},
    {"PartsAlternateFromPlain", false, false, false, true, true, false, true, false, false,
     game::SoundCategory::Bgm3,
     " FixStage(4)<color=#6E6E6EFF> JumpStage(9)</color> BGM3<color=#6E6E6EFF> RandomSkin</color>"},
    {"AdsTakeTheShadeWithoutFlipping", false, false, false, false, false, true, true, false, true,
     game::SoundCategory::None, " RandomSkin<color=#6E6E6EFF> Simple Ads</color>"},
    {"AdsAfterAnEvenCountArePlain", false, false, false, false, false, true, true, true, true,
     game::SoundCategory::None, " RandomSkin<color=#6E6E6EFF> Remote</color> Simple Ads"},
};

class DebugConsoleStatusTest : public DebugConsoleManagerTest,
                               public ::testing::WithParamInterface<StatusCase> {};

TEST_P(DebugConsoleStatusTest, PrintInfoBuildsTheShadedParts) {
    const StatusCase& c = GetParam();
    // Sets the play state directly and not through the toggles, which would refuse some rows: fix
    // and jump are both on in one of them, and the console's switches exclude each other.
    game->SetIsShowTimer(c.timer);
    game->SetIsAlwaysTutorialMode(c.tutorial);
    game->SetIsNeverDieMode(c.neverDie);
    game->SetIsFixStage(c.fix);
    // Both level numbers are set in each row but show up just where their switch is on.
    game->SetFixStage(4);
    game->SetIsJumpStage(c.jump);
    game->SetJumpStage(9);
    game->SetIsRandomBgm(c.randomBgm);
    game->SetCurrentBgm(c.bgm);
    game->SetIsRandomLevelSkin(c.skin);
    game->SetIsLoadFromRemote(c.remote);
    game->SetIsAdsSimpleTest(c.ads);
    // Starts after the setters, so the count below covers PrintInfo alone.
    engine::LogCapture log;
    console->PrintInfo();
    EXPECT_EQ(StatusText(), c.expected);
    // The line is tied to the ads switch: logged once with it on and not at all with it off.
    EXPECT_EQ(log.Count("Enter !!!!"), c.ads ? 1 : 0);
}

// Each row's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DebugConsoleStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DebugConsoleManagerTest, StatusLineShowsAtItsPlaceAndStoresItsSwitch) {
    engine::SceneObject& info = Ui("DebugConsole/BottomInfo");
    EXPECT_FALSE(info.ActiveSelf()) << "never stored: hidden";
    // SetIsOn notifies the toggle's listeners, so the console reacts as it would to a press.
    Toggle("ToggleBottomInfo").SetIsOn(true);
    EXPECT_TRUE(info.ActiveSelf());
    EXPECT_EQ(info.GetComponent<engine::RectTransform>()->anchoredPosition, engine::Vector2(0, 85));
    EXPECT_EQ(Prefs().GetInt("isViewBottomInfo"), 1);
    console->SetToggleBottomInfo(false);
    EXPECT_FALSE(info.ActiveSelf());
    // Off is stored as 0 here, while the fix, jump and remote switches store -1.
    EXPECT_EQ(Prefs().GetInt("isViewBottomInfo"), 0);
}

// --- the switches ---

TEST_F(DebugConsoleManagerTest, FixOnTurnsJumpOffAndOnlyTheFixFieldIsEditable) {
    Toggle("ToggleJumpLevel").SetIsOn(true);
    EXPECT_TRUE(game->IsJumpStage());
    EXPECT_TRUE(Field("InputFieldJumpLevel").interactable);
    EXPECT_FALSE(Field("InputFieldFixLevel").interactable);
    // Drops the repaint caused by switching jump on, so that the count below belongs to fix alone.
    repaints.clear();

    Toggle("ToggleFixLevel").SetIsOn(true);
    EXPECT_TRUE(game->IsFixStage());
    EXPECT_FALSE(game->IsJumpStage());
    // The toggle must follow the flag. Were the flag alone cleared, the panel would still show
    // jump as on.
    EXPECT_FALSE(Toggle("ToggleJumpLevel").IsOn());
    EXPECT_TRUE(Field("InputFieldFixLevel").interactable);
    EXPECT_FALSE(Field("InputFieldJumpLevel").interactable);
    EXPECT_EQ(Prefs().GetInt("isFixStage"), 1);
    EXPECT_EQ(Prefs().GetInt("isJumpStage"), -1);
    // Jump's listener and fix's each repaint, with every flag false: only switches changed.
    ASSERT_EQ(repaints.size(), 2u);
    for (const DebugUpdateData& d : repaints)
        EXPECT_FALSE(d.fixLevel || d.jumpLevel || d.bgm);
    // Level 1 is fixed because no other was typed. FixStage is the first part and plain, so the
    // music after it is grey.
    EXPECT_EQ(StatusText(), " FixStage(1)<color=#6E6E6EFF> NONE</color>");
}

TEST_F(DebugConsoleManagerTest, HidingTheGuiDeactivatesItsRootAndShowingReactivatesIt) {
    Toggle("ToggleHideGUI").SetIsOn(true);
    EXPECT_FALSE(gui->ActiveSelf());
    Toggle("ToggleHideGUI").SetIsOn(false);
    EXPECT_TRUE(gui->ActiveSelf());
    // The list was not cleared in this test, so this also says that the launch itself sent no
    // repaint.
    EXPECT_TRUE(repaints.empty()) << "hiding the GUI neither refreshes nor repaints";
}

TEST_F(DebugConsoleManagerTest, TypedLevelsApplyOnlyWhileTheirSwitchIsOn) {
    // The text changes in the field, but the play state keeps level 1.
    Field("InputFieldFixLevel").SetText("9");
    EXPECT_EQ(game->FixStage(), 1) << "fix is off";

    Toggle("ToggleFixLevel").SetIsOn(true);
    // Switching fix on repaints too; without this the typed level's single message could not be
    // told apart.
    repaints.clear();
    Field("InputFieldFixLevel").SetText("7");
    EXPECT_EQ(game->FixStage(), 7);
    // A fixed level moves the current level along with it at once.
    EXPECT_EQ(game->CurrentLevel(), 7);
    ASSERT_EQ(repaints.size(), 1u);
    // The flag names what has changed, so a listener can tell a new level from a mere switch.
    EXPECT_TRUE(repaints[0].fixLevel);
    EXPECT_FALSE(repaints[0].jumpLevel || repaints[0].bgm);

    engine::LogCapture log;
    // The whole text has to be a number. The leading 7 is not taken from "7a"; the old level stays
    // and a warning quotes the text.
    Field("InputFieldFixLevel").SetText("7a");
    EXPECT_EQ(game->FixStage(), 7);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'7a'"), 1);
    Field("InputFieldFixLevel").SetText("");
    EXPECT_EQ(game->FixStage(), 1) << "an empty field means level 1";

    Toggle("ToggleJumpLevel").SetIsOn(true);
    // Calls the handler directly with spaces around the number: they are ignored and 12 is taken.
    // Jump was switched on above, as the handler would otherwise change nothing.
    console->SetInputTextJumpToStage(" 12 ");
    EXPECT_EQ(game->JumpStage(), 12);
    console->SetInputTextJumpToStage("twelve");
    EXPECT_EQ(game->JumpStage(), 12);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'twelve'"), 1);
}

TEST_F(DebugConsoleManagerTest, TheMusicChoiceIsTheOptionAfterTheEffects) {
    // The dropdown hands over an index counted from zero, here 2, and the console turns it into
    // the Bgm3 category.
    console->SetDropdownBgm(2);
    EXPECT_EQ(game->CurrentBgm(), game::SoundCategory::Bgm3);
}

// --- persistence ---

TEST_F(DebugConsoleManagerTest, SwitchesSurviveARelaunchAndOffOrNeverStoredRestoreOff) {
    Toggle("ToggleBottomInfo").SetIsOn(true);
    Toggle("ToggleFixLevel").SetIsOn(true);
    Toggle("ToggleRandomLevelSkin").SetIsOn(true);
    Toggle("ToggleShowTimer").SetIsOn(true);
    Toggle("ToggleLoadFromRemote").SetIsOn(true);
    // On and then off, because a switch that was turned off leaves -1 behind, which must restore
    // as off just like a missing key.
    Toggle("ToggleLoadFromRemote").SetIsOn(false);  // stored as -1
    // The fallback of 99 tells a stored -1 from a key that was never written.
    ASSERT_EQ(Prefs().GetInt("isLoadFromRemote", 99), -1);
    Prefs().DeleteKey("isAdsSimpleTest");  // restoring stored -1; this one was never stored

    Relaunch();
    // Filled after the relaunch, as the flags are read through the renewed `game` pointer. Each
    // row then compares flag and toggle with one expected value, so the two cannot drift apart.
    struct {
        const char* toggle;
        bool on, flag;
    } const expected[] = {
        {"ToggleFixLevel", true, game->IsFixStage()},
        {"ToggleJumpLevel", false, game->IsJumpStage()},
        {"ToggleRandomLevelSkin", true, game->IsRandomLevelSkin()},
        {"ToggleLoadFromRemote", false, game->IsLoadFromRemote()},
        {"ToggleAdsSimpleTest", false, game->IsAdsSimpleTest()},
        {"ToggleShowTimer", true, game->IsShowTimer()},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(e.flag, e.on) << e.toggle;
        EXPECT_EQ(Toggle(e.toggle).IsOn(), e.on) << e.toggle;
    }
    EXPECT_TRUE(Field("InputFieldFixLevel").interactable);
    EXPECT_FALSE(Field("InputFieldJumpLevel").interactable);
    EXPECT_TRUE(Toggle("ToggleBottomInfo").IsOn());
    EXPECT_TRUE(Ui("DebugConsole/BottomInfo").ActiveSelf());
    // Four parts in turn: timer plain, fix grey, music plain, skin grey. The line is already right
    // after the first frame, with no switch touched in this run.
    EXPECT_EQ(StatusText(),
              " Timer(0.0)<color=#6E6E6EFF> FixStage(1)</color> NONE<color=#6E6E6EFF> "
              "RandomSkin</color>");
    EXPECT_FALSE(game->IsOpenConsole()) << "closed at every start";
}

// --- opening and closing ---

TEST_F(DebugConsoleManagerTest, OpeningShowsThePanelAndTheDimmingAndClosingHidesThem) {
    engine::SceneObject& panel = Ui("DebugConsole/Container/Console");
    // The dimming is an Image that is enabled and disabled as a component, unlike the panel, whose
    // whole object is switched.
    auto* dimming = Ui("DebugConsole/Container").GetComponent<engine::Image>();
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(dimming->Enabled());
    EXPECT_TRUE(Ui("DebugConsole/Trigger").ActiveSelf());

    console->SetToggleConsole(true);
    EXPECT_TRUE(game->IsOpenConsole());
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_TRUE(dimming->Enabled());
    // Each open and close re-applies the stored switches.
    Prefs().SetInt("isShowTimer", 1);
    console->SetToggleConsole(false);
    EXPECT_FALSE(game->IsOpenConsole());
    EXPECT_FALSE(panel.ActiveSelf());
    EXPECT_FALSE(dimming->Enabled());
    EXPECT_TRUE(game->IsShowTimer());
    EXPECT_TRUE(Toggle("ToggleShowTimer").IsOn());
}

TEST_F(DebugConsoleManagerTest, BackquoteTogglesTheConsole) {
    keys->backquote = true;
    StepFrames(1);
    EXPECT_TRUE(game->IsOpenConsole());
    // Has to be asked for again, since the presser clears its request after one press.
    keys->backquote = true;
    StepFrames(1);
    EXPECT_FALSE(game->IsOpenConsole());
}

TEST_F(DebugConsoleManagerTest, ThreeQuickTapsInTheTopLeftCornerOpenTheConsole) {
    // Two taps, a pause of one second, then two more. If the first pair still counted, the fourth
    // tap would open the console. The count stands at 2 instead, and the fifth tap makes it 3.
    TapCorner();
    TapCorner();
    StepSeconds(1.0);  // too slow: the first two taps expire
    TapCorner();
    TapCorner();
    EXPECT_FALSE(game->IsOpenConsole());
    TapCorner();
    EXPECT_TRUE(game->IsOpenConsole());
}

TEST_F(DebugConsoleManagerTest, ATapOutsideTheCornerStartsTheCountAgain) {
    TapCorner();
    TapCorner();
    app->Inject({0, PointerScriptEvent::Kind::Down, 0.5f, 0.5f});
    StepFrames(1);
    app->Inject({0, PointerScriptEvent::Kind::Up, 0.5f, 0.5f});
    StepFrames(1);
    // The third corner tap in all but the first since the tap in the middle, so the console stays
    // closed.
    TapCorner();
    EXPECT_FALSE(game->IsOpenConsole());
}

// --- the switches in the game ---

// The whole game, headless, with its trace's publisher notices.
class DebugConsoleInGameTest : public testsupport::GameFixture {
protected:
    std::vector<nlohmann::json> started;   // the GameStarted notices
    std::vector<std::string> modeChanges;  // "From>To"
    std::vector<nlohmann::json> scales;    // the "timescale" events

    void LoadGame() {
        // A test may load twice, and its checks are about the latest launch, so the records of the
        // earlier one go first.
        started.clear();
        modeChanges.clear();
        scales.clear();
        // In place before the load, so that the mode changes of the start-up are recorded as well.
        Engine().GetTrace().SetSink([this](std::string_view line) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j["ev"] == "timescale") scales.push_back(j);
            if (j["ev"] == "mode")
                modeChanges.push_back(j["from"].get<std::string>() + ">" +
                                      j["to"].get<std::string>());
            // Last of the three because it moves the object away; a check after it would read an
            // emptied value.
            if (j["ev"] == "sdk" && j["name"] == "GameStarted") started.push_back(std::move(j));
        });
        Load([](engine::Application& a) { game::BuildGameScene(a, testsupport::ShippedScene()); });
        StepSeconds(2.5);  // Title, then Home faded in
    }
    game::BaseApplication& Root() { return *Scene().FindObjectOfType<game::BaseApplication>(true); }
    engine::SceneObject& Console(const char* name) {
        engine::SceneObject* o =
            Scene().FindDeep("DebugConsole")->Find(std::string("Container/Console/") + name);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    void Tap(float x, float y) {
        app->Inject({0, PointerScriptEvent::Kind::Down, x, y});
        StepFrames(1);
        app->Inject({0, PointerScriptEvent::Kind::Up, x, y});
        StepFrames(1);
    }
    void TapToPlay() { Tap(0.5f, 0.5f); }
    void TapCorner() { Tap(0.02f, 0.99f); }
    game::Game& PlayState() { return Root().Model().Game(); }
};

TEST_F(DebugConsoleInGameTest, AFixedOrJumpedLevelIsPlayedAfterARelaunch) {
    struct Case {
        const char* toggle;
        const char* field;
    } const cases[] = {{"ToggleFixLevel", "InputFieldFixLevel"},
                       {"ToggleJumpLevel", "InputFieldJumpLevel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toggle);
        NewRun();
        // The new run still sees the stored preferences, so the first case's fixed level would
        // leak into the jump case. They are cleared before the load because the console restores
        // its switches from them.
        Prefs().DeleteAll();
        LoadGame();
        // The switch goes on before the text, as a typed level is ignored while its switch is off.
        Console(c.toggle).GetComponent<engine::Toggle>()->SetIsOn(true);
        Console(c.field).GetComponent<engine::InputField>()->SetText("3");

        NewRun();  // a relaunch on the same data folder
        LoadGame();
        EXPECT_EQ(Console(c.field).GetComponent<engine::InputField>()->GetText(), "3");
        EXPECT_EQ(Root().Model().Game().CurrentLevel(), 3);
        // Checks the level object really in the scene and not just the number in the play state.
        EXPECT_EQ(Root().Manager().Level().Current()->Owner().Name(), "Level3");
        TapToPlay();
        // LoadGame emptied the list, so this is the play just started. The notice carries its
        // level as text.
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0]["level"], "3");
    }
}

// The taps that open the console are the console's: the home screen under the corner never sees
// them, so no play starts behind the open console.
TEST_F(DebugConsoleInGameTest, CornerTapsOnTheHomeScreenOpenTheConsoleAndStartNoPlay) {
    LoadGame();
    ASSERT_EQ(PlayState().CurrentGameMode(), game::GameMode::Home);
    TapCorner();
    TapCorner();
    TapCorner();
    EXPECT_TRUE(PlayState().IsOpenConsole());
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::Home);
    EXPECT_EQ(std::count(modeChanges.begin(), modeChanges.end(), "Home>Play"), 0);

    // Closes the console so that the next taps meet the home screen again.
    Root().Manager().DebugConsole().SetToggleConsole(false);
    TapCorner();  // one corner tap alone does not start a play either
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::Home);
    TapToPlay();  // a tap elsewhere does
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::Play);
    EXPECT_EQ(modeChanges.back(), "Home>Play");
}

// During a play the corner taps reach neither the body's control nor the input's subscribers.
TEST_F(DebugConsoleInGameTest, CornerTapsDuringAPlayOpenTheConsoleAndReachNoInput) {
    LoadGame();
    TapToPlay();
    ASSERT_EQ(PlayState().CurrentGameMode(), game::GameMode::Play);
    std::vector<std::string> received;
    // These lists are static and the lambdas refer to a local, so they must be cleared before the
    // test ends. An assertion that returns early must not be put between here and the clearing.
    game::InputManager::OnDown.Add([&] { received.push_back("Down"); });
    game::InputManager::OnUp.Add([&] { received.push_back("Up"); });
    TapCorner();
    TapCorner();
    TapCorner();
    EXPECT_TRUE(PlayState().IsOpenConsole());
    Root().Manager().DebugConsole().SetToggleConsole(false);
    // One more frame, so that an action held back until the console closed would still be caught.
    StepFrames(1);
    EXPECT_TRUE(received.empty()) << received.size() << " actions reached the game";

    TapToPlay();  // a press elsewhere still plays
    // Exactly one pair: the corner taps left nothing behind that the later press could set free.
    EXPECT_EQ(received, (std::vector<std::string>{"Down", "Up"}));
    game::InputManager::ClearStaticEvents();
}

// The "bullet time" button during a play: the trace shows the world's scale falling to 0.2 and
// back at 1 after 1.5 s of real time; frames stay 1/60 s of real time and a tween on real time
// keeps its pace while game time slows.
TEST_F(DebugConsoleInGameTest, TheBulletTimeButtonSlowsTheWorldForOneAndAHalfRealSeconds) {
    LoadGame();
    TapToPlay();
    ASSERT_EQ(PlayState().CurrentGameMode(), game::GameMode::Play);
    // A linear tween to 1.5 in 1.5 s makes the value equal to the real seconds passed, so it reads
    // 1.0 after one second. SetUpdate(true) puts it on unscaled time.
    float real = 0;
    Engine()
        .Tweens()
        .To([&] { return real; }, [&](float v) { real = v; }, 1.5f, 1.5f)
        .SetEase(engine::Ease::Linear)
        .SetUpdate(true);
    const engine::Time& time = Engine().GetTime();
    // The values just before the press; the checks below use differences from them, because the
    // clocks have been running since the launch.
    const double rt = time.UnscaledTime(), t = time.GameTime();
    const int64_t frame = time.FrameCount();
    Console("ButtonBulletTime").GetComponent<engine::Button>()->onClick.Invoke();
    StepSeconds(1.0);
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_LT(time.GameTime() - t, 0.6);  // the world ran slow
    StepSeconds(1.0);

    // Two steps of one second at 60 frames each give 120: slowing the world must not change the
    // number of frames.
    EXPECT_EQ(time.FrameCount(), frame + 120);
    // Two pairs, each with the start of a change, which names its target, and its end, which names
    // the scale reached. The fall ends 0.5 s after the press and the return at 1.5 s.
    ASSERT_EQ(scales.size(), 4u);
    EXPECT_EQ(scales[0]["to"], 0.2);
    EXPECT_EQ(scales[1]["scale"], 0.2);
    EXPECT_NEAR(scales[1]["rt"].get<double>() - rt, 0.5, 1.0 / 60 + 1e-6);
    EXPECT_EQ(scales[2]["to"], 1.0);
    EXPECT_EQ(scales[3]["scale"], 1.0);
    EXPECT_NEAR(scales[3]["rt"].get<double>() - rt, 1.5, 1.0 / 60 + 1e-6);
    // 1.5 s at 60 frames a second is frame 90, give or take one.
    EXPECT_NEAR(scales[3]["frame"].get<int64_t>() - frame, 90, 1);
    EXPECT_EQ(time.TimeScale(), 1.0f);
    // The physics step has to be back at its usual length along with the scale.
    EXPECT_EQ(time.FixedDeltaTime(), 0.02f);
    EXPECT_EQ(PlayState().CurrentGameMode(), game::GameMode::Play);
}

}  // namespace
