// The success and fail screens in the flow scene with the real screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/FailScreen.h"
#include "game/ui/SuccessScreen.h"
#include "tests/game/ui/ScreensFixture.h"

namespace {

using game::GameMode;

// Drives the real screens by changing game modes, stepping time and tapping buttons at their place
// on screen.
class ResultScreensTest : public testsupport::ScreensFixture {
protected:
    std::string ScoreText() {
        return ui.success->Container()->FindDeep("Score")->GetComponent<engine::Text>()->GetText();
    }
    engine::Vector2 Button(const char* name) {
        return ViewportOf(*Scene().FindDeep(name)->GetComponent<engine::RectTransform>());
    }
    engine::ParticleSystem& Confetti() {
        return *ui.success->Owner()
                    .FindDeep("EffectConfetti")
                    ->GetComponent<engine::ParticleSystem>();
    }
    // A play that scored `points`, then the end mode `end`.
    void FinishPlay(float points, GameMode end) {
        // Passes through Home first and gives it half a second, so each play starts from the same
        // state.
        Modes().Change(GameMode::Home, 0);
        StepSeconds(0.5);
        Modes().Change(GameMode::Play, 0);
        // For zero points the score is never updated at all, which covers a play that ends without
        // scoring.
        if (points > 0) s.game->UpdateScorePoint(points);
        Modes().Change(end, 0);
    }
    // Tells whether a screen is still registered for the back key, at whatever depth of the stack.
    bool Holds(game::IBackKey* screen) {
        const auto& stack = s.managers.backKey->windowStack;
        return std::find(stack.begin(), stack.end(), screen) != stack.end();
    }
    void Back() {
        app->Inject({0, engine::PointerScriptEvent::Kind::Back, 0, 0});
        // The injected event takes effect only when a frame is stepped.
        StepFrames(1);
    }
};

TEST_F(ResultScreensTest, TheSuccessScoreCountsUpToTenTimesTheTotalWithGroupSeparators) {
    FinishPlay(123.4f, GameMode::EndSuccess);
    EXPECT_EQ(ScoreText(), "0");
    StepSeconds(0.5);
    // The final value is 123.4 x 10 = 1234, so half of it is 617. The wide bounds allow for the
    // easing and frame steps of the count.
    const float halfway = ui.success->TotalScore();
    EXPECT_GT(halfway, 400);
    EXPECT_LT(halfway, 800);
    // 1.1 s in total, by which time the count must have ended on the exact value.
    StepSeconds(0.6);
    EXPECT_EQ(ScoreText(), "1,234");
}

TEST_F(ResultScreensTest, AScoreOfZeroShowsZeroThroughout) {
    FinishPlay(0, GameMode::EndSuccess);
    // Samples 1.5 s in steps, longer than the count takes, to catch a value that flickers on the
    // way.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(ScoreText(), "0");
        StepSeconds(0.25);
    }
}

TEST_F(ResultScreensTest, ContinueLogsOnceReturnsHomeOnTheNextLevelAndIsGoneAfterwards) {
    FinishPlay(10, GameMode::EndSuccess);
    // Read after the success. The level goes up by one only on the way home, as the last check
    // shows.
    const int level = s.game->CurrentLevel();
    EXPECT_TRUE(Confetti().IsPlaying());
    StepSeconds(0.3);
    engine::LogCapture log;
    Tap(Button("ButtonContinue").x, Button("ButtonContinue").y);
    EXPECT_EQ(log.Count("Continue!!!"), 0);  // the fade-in is not done: no hits yet

    StepSeconds(0.3);
    // Keeps the position, so that the same spot can be tapped again after the screen has closed.
    const engine::Vector2 at = Button("ButtonContinue");
    Tap(at.x, at.y);
    EXPECT_EQ(log.Count("Continue!!!"), 1);
    EXPECT_FALSE(ui.success->IsView());
    EXPECT_FALSE(Holds(ui.success));
    // The confetti is cleared as well as stopped, so no particles hang over the home screen.
    EXPECT_EQ(Confetti().ParticleCount(), 0);
    EXPECT_FALSE(Confetti().IsPlaying());
    // Neither a second tap nor the back key may continue again; a repeat would log twice and could
    // skip a level.
    Tap(at.x, at.y);
    Back();
    EXPECT_EQ(log.Count("Continue!!!"), 1);

    StepSeconds(0.6);
    EXPECT_EQ(Current(), GameMode::Home);
    EXPECT_EQ(s.game->CurrentLevel(), level + 1);
}

TEST_F(ResultScreensTest, TheBackKeyOnTheSuccessScreenContinuesWithoutTheLogLine) {
    FinishPlay(10, GameMode::EndSuccess);
    const int level = s.game->CurrentLevel();
    engine::LogCapture log;
    // Unlike the button, the back key does not wait for the fade-in, and it leaves out the
    // button's log line.
    Back();  // works from the moment of showing
    EXPECT_EQ(log.Count("Continue!!!"), 0);
    EXPECT_FALSE(ui.success->IsView());
    StepSeconds(0.6);
    EXPECT_EQ(Current(), GameMode::Home);
    EXPECT_EQ(s.game->CurrentLevel(), level + 1);
}

TEST_F(ResultScreensTest, RetryIsPressableOnlyOnceTheFailScreenHasFadedIn) {
    FinishPlay(0, GameMode::EndFail);
    const int level = s.game->CurrentLevel();
    engine::LogCapture log;
    StepSeconds(0.95);  // shown at 0.4 s, fading from 0.6 s to 1.1 s
    const engine::Vector2 at = Button("ButtonRetry");
    Tap(at.x, at.y);
    EXPECT_EQ(log.Count("Retry!!!"), 0);
    // 0.95 + 0.15 reaches the 1.1 s at which the fade ends, so the same tap now counts.
    StepSeconds(0.15);
    Tap(at.x, at.y);
    EXPECT_EQ(log.Count("Retry!!!"), 1);
    StepSeconds(0.6);
    EXPECT_EQ(Current(), GameMode::Home);
    // Retrying keeps the level, where continuing after a success raises it.
    EXPECT_EQ(s.game->CurrentLevel(), level);
}

TEST_F(ResultScreensTest, TheFailScreenHoldsTheBackKeyWhileShown) {
    FinishPlay(0, GameMode::EndFail);
    // Just past the 0.4 s at which the screen shows, and still before its fade begins.
    StepSeconds(0.45);
    ASSERT_TRUE(ui.fail->IsView());
    ASSERT_FALSE(s.managers.backKey->windowStack.empty());
    // The stack holds interface pointers, so the screen is cast to that type for the comparison.
    // Being last means it gets the back key first.
    EXPECT_EQ(s.managers.backKey->windowStack.back(), static_cast<game::IBackKey*>(ui.fail));
    Back();
    EXPECT_FALSE(ui.fail->IsView());
    EXPECT_FALSE(Holds(ui.fail));
    StepSeconds(0.6);
    EXPECT_EQ(Current(), GameMode::Home);
}

TEST_F(ResultScreensTest, TheResultTextsAreLocalized) {
    FinishPlay(0, GameMode::EndSuccess);
    // Looks up the text below a named parent, because a name such as Label may occur in several
    // places.
    auto text = [&](const char* under, const char* name) {
        return Scene().FindDeep(under)->FindDeep(name)->GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(text("ButtonContinue", "Label"), "CONTINUE");
    EXPECT_EQ(text("SuccessScreen", "Title"), "AWESOME!");
}

}  // namespace
