// --watch-levels in whole headless runs of the game: a level file edited while the game runs is
// checked and rebuilt — on the home screen at once, during a play for the next one — and a broken
// edit keeps the last good level while its --check-levels errors show in the log and in the
// window's corner.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/View.h"
#include "game/flow/EventManager.h"
#include "game/flow/Game.h"
#include "game/level/Level.h"
#include "game/level/LevelManager.h"
#include "game/level/LevelWatcher.h"
#include "game/scene/GameScene.h"
#include "game/ui/HomeScreen.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestScene.h"

namespace {

namespace fs = std::filesystem;

// Deliberately left without its closing brace, so that the texts below can either close it or add
// another key first.
constexpr const char* kRoad = R"({
  "road": [{"type": "straight", "length": 30}, {"type": "ramp", "length": 6, "rise": -1.5}],
  "hole": {"position": [0, -2.8, 38.5], "size": [3.5, 2, 3]},
  "drops": [{"position": [0, -9, 20], "size": [40, 2, 80]}],
  "forceZones": [])";
const std::string kPlain = std::string(kRoad) + "}";
const std::string kWithWall =
    std::string(kRoad) + R"(, "walls": [{"position": [2, 0.5, 12], "size": [0.3, 1, 2]}]})";
// Complete, well-formed JSON whose road piece has an unknown type, so the error must come from
// checking the content and not from parsing.
constexpr const char* kBroken = R"({"road": [{"type": "loop", "length": 4}],
  "hole": {"position": [0, 0, 0], "size": [1, 1, 1]}, "forceZones": []})";
// File name, path of the field, then the problem; the index is 0 because the loop is the first
// road piece.
constexpr const char* kBrokenLine = "level1.json: road[0].type: unknown piece type 'loop'";

class LevelWatcherTest : public testsupport::GameFixture {
protected:
    fs::path levels = dataDir / "levels";

    void SetUp() override {
        GameFixture::SetUp();
        fs::create_directories(levels);
        // The file must exist before Load, as the scene is built from this folder.
        Edit(kPlain);
        game::GameSceneOptions options = testsupport::PlainLevelScene();
        options.levelsDir = levels.string();
        Load([&](engine::Application& a) {
            game::GameSceneParts parts = game::BuildGameScene(a, options);
            auto* watcher = parts.registry->Owner()
                                .CreateChild("LevelWatcher")
                                ->AddComponent<game::LevelWatcher>();
            // The same folder the scene options name, so the watched file is the one the level was
            // built from.
            watcher->SetLevelsDir(levels);
            watcher->SetCanvas(parts.canvas);
            root = parts.root;
        });
        // Each test begins on a home screen that is ready for input.
        ASSERT_TRUE(StepUntil([&] { return HomeShown(); }, 10));
    }

    // The stream is a temporary, so the file is flushed and closed before Edit returns and the
    // next frame can read the whole text.
    void Edit(const std::string& text) { std::ofstream(levels / "level1.json") << text; }

    // Counts frames, 60 to the second, so a limit of 3 allows 180 steps. The condition is tested
    // before each step, which makes one that already holds cost no frame, and once more after the
    // last step.
    template <class F>
    bool StepUntil(F done, double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            if (done()) return true;
            StepFrames(1);
        }
        return done();
    }
    // The mode alone is not enough: the screen's group must also be active and block raycasts, so
    // a screen that is not yet up counts as not shown.
    bool HomeShown() {
        const engine::CanvasGroup* group = root->View().Home().ContainerGroup();
        return root->Model().Game().CurrentGameMode() == game::GameMode::Home && group &&
               group->blocksRaycasts && group->Owner().ActiveInHierarchy();
    }
    /// The level on show has the edit's wall.
    bool ShowsWall() {
        // No current level or no background counts as no wall, so this can be polled while a level
        // is being replaced.
        game::Level* level = root->Manager().Level().Current();
        engine::SceneObject* background = level ? level->Background() : nullptr;
        return background && background->Find("Walls/Wall0");
    }
    // Looked up afresh on each call. Callers use the result unchecked, so the object has to exist
    // even while the message is hidden.
    const engine::SceneObject* Message() {
        return Scene().FindDeep(game::LevelWatcher::MESSAGE_NAME);
    }
    std::string MessageText() {
        const auto* text = Message()->Find("Text")->GetComponent<engine::Text>();
        return text->GetText();
    }
    // Press and release go in on separate frames, so that the game sees the pointer down before it
    // goes up.
    void Tap() {
        app->Inject({0, engine::PointerScriptEvent::Kind::Down, 0.5f, 0.5f});
        StepFrames(1);
        app->Inject({0, engine::PointerScriptEvent::Kind::Up, 0, 0});
        StepFrames(1);
    }

    game::BaseApplication* root = nullptr;
    engine::LogCapture log;
};

TEST_F(LevelWatcherTest, OnTheHomeScreenAnEditRebuildsTheLevelAtOnce) {
    ASSERT_FALSE(ShowsWall());
    Edit(kWithWall);
    // Both must hold in the same frame: the new level is in place and the home screen is usable.
    EXPECT_TRUE(StepUntil([&] { return ShowsWall() && HomeShown(); }, 5));
    EXPECT_TRUE(log.Contains("level1.json: OK"));
    EXPECT_FALSE(Message()->ActiveSelf());
}

TEST_F(LevelWatcherTest, DuringAPlayTheNextPlayGetsTheEditAndABrokenEditKeepsTheLastGoodLevel) {
    Tap();
    ASSERT_EQ(root->Model().Game().CurrentGameMode(), game::GameMode::Play);
    Edit(kWithWall);
    // Waiting for the OK line proves that the edit has been checked; without it, the missing wall
    // below could just mean that nothing was noticed yet.
    ASSERT_TRUE(StepUntil([&] { return log.Contains("level1.json: OK"); }, 3));
    EXPECT_FALSE(ShowsWall()) << "the play goes on on the level it began with";

    Edit(kBroken);
    ASSERT_TRUE(StepUntil([&] { return log.Count(engine::LogLevel::Error, kBrokenLine) > 0; }, 3));
    EXPECT_TRUE(log.Contains("level1.json: the last good Level1 is kept"));
    ASSERT_TRUE(Message()->ActiveSelf());
    EXPECT_NE(MessageText().find(kBrokenLine), std::string::npos) << MessageText();

    // Leaving the play is what lets the accepted edit in: the wall comes from the edit before the
    // broken one.
    root->Manager().Event().OnGameModeHome();
    ASSERT_TRUE(StepUntil([&] { return HomeShown(); }, 5));
    EXPECT_TRUE(ShowsWall()) << "the last good edit is the level";
    EXPECT_TRUE(Message()->ActiveSelf()) << "the file is still broken";

    // A good file must clear the message and replace the walled level, again without leaving the
    // home screen for good.
    Edit(kPlain);
    EXPECT_TRUE(
        StepUntil([&] { return !Message()->ActiveSelf() && !ShowsWall() && HomeShown(); }, 5));
}

}  // namespace
