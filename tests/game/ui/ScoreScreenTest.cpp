// The floating score labels and the level label, in the flow scene with the real screens.
#include "game/ui/ScoreScreen.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelProgressScreen.h"
#include "tests/game/ui/ScreensFixture.h"

namespace {

using game::GameMode;
using game::ScoreScreen;

TEST(ScoreScreenStyleTest, OneHundredAfterRoundingIsTheLargeLabel) {
    // The style follows the rounded number, so 99.6 gets the large label and 99.4 the small one.
    // Halves go to the even neighbour: 0.5 gives 0, 1.5 gives 2, and 100.5 gives 100, which still
    // counts as one hundred, while 101 is small again.
    const struct {
        float point;
        int points;
        float fontSize, timeFactor;
    } cases[] = {
        {99.6f, 100, 100, 2}, {100.5f, 100, 100, 2}, {100, 100, 100, 2}, {101, 101, 40, 1},
        {99.4f, 99, 40, 1},   {10, 10, 40, 1},       {0.5f, 0, 40, 1},   {1.5f, 2, 40, 1},
    };
    for (const auto& c : cases) {
        const ScoreScreen::LabelStyle style = ScoreScreen::StyleFor(c.point);
        EXPECT_EQ(style.points, c.points) << c.point;
        EXPECT_EQ(style.fontSize, c.fontSize) << c.point;
        EXPECT_EQ(style.timeFactor, c.timeFactor) << c.point;
    }
}

class ScoreScreenTest : public testsupport::ScreensFixture {
protected:
    engine::SceneObject* anchor = nullptr;

    void SetUp() override {
        ScreensFixture::SetUp();
        // Left at its default position, which the placement check of the small label relies on.
        anchor = Scene().CreateObject("Block");
        Modes().Change(GameMode::Home, 0);
        StepSeconds(0.5);
        Modes().Change(GameMode::Play, 0);
    }
    // Counts a label as long as it is a child of the container, whatever its scale or active
    // state; other children are skipped by name. An empty result therefore means that each label
    // shown so far has left.
    std::vector<engine::SceneObject*> Labels() {
        std::vector<engine::SceneObject*> out;
        engine::SceneObject* c = ui.score->Container();
        for (int i = 0; i < c->ChildCount(); ++i)
            if (c->Child(i)->Name() == "ScorePopup") out.push_back(c->Child(i));
        return out;
    }
    // Seconds until the label leaves the container, stepping frame by frame.
    double SecondsInFlight(int limitFrames = 120) {
        // The frame is stepped before the look, so a label gone after 21 steps gives 21 / 60 =
        // 0.35 s. The default limit of 120 frames is 2 s, beyond the longest flight expected here.
        for (int frame = 1; frame <= limitFrames; ++frame) {
            StepFrames(1);
            if (Labels().empty()) return frame / 60.0;
        }
        // Still there at the limit: a value that passes a lower bound but fails an upper one, so
        // callers need to check both.
        return 1e9;
    }
};

TEST_F(ScoreScreenTest, WithoutAnAnchorAHitShowsNoLabel) {
    ui.score->OnUpdateScorePoint(10);
    EXPECT_EQ(ui.score->ReceivedCount(), 1);
    EXPECT_TRUE(Labels().empty());

    // The anchor is valid when handed over and destroyed afterwards. No second SetHitAnchor call
    // tells the screen, so it has to notice the loss itself.
    ui.score->SetHitAnchor(anchor);
    Scene().Destroy(anchor);
    StepFrames(1);
    ui.score->OnUpdateScorePoint(10);
    EXPECT_TRUE(Labels().empty());
}

TEST_F(ScoreScreenTest, ASmallLabelRisesAboveTheAnchorAndReturnsToThePool) {
    ui.score->SetHitAnchor(anchor);
    ui.score->OnUpdateScorePoint(10);
    const auto labels = Labels();
    ASSERT_EQ(labels.size(), 1u);
    auto* text = labels[0]->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), "+10");
    EXPECT_EQ(text->fontSize, 40);
    // No frame has run since the hit, so this is the label's starting state: scaled to nothing,
    // and at the place read below before any rise.
    EXPECT_EQ(labels[0]->LocalScale().x, 0);
    // The anchor is dead ahead of the camera, 0.2 below its height: 2.2 above lands just above
    // the middle of the screen.
    const engine::Vector2 at = labels[0]->GetComponent<engine::RectTransform>()->anchoredPosition;
    EXPECT_NEAR(at.x, 0, 1);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, 400);

    // Rise 0.35 s after a delay of up to 0.5 s.
    const double seconds = SecondsInFlight();
    // Without a delay the flight takes 0.35 s. With the longest it takes 0.85 s, or 51 frames, and
    // two more are allowed for stepping in whole frames.
    EXPECT_GE(seconds, 0.35);
    EXPECT_LE(seconds, 0.35 + 0.5 + 2 / 60.0);
}

TEST_F(ScoreScreenTest, OneHundredPointsGiveTheLargeLabelForTwiceAsLong) {
    ui.score->SetHitAnchor(anchor);
    ui.score->OnUpdateScorePoint(99.6f);
    ASSERT_EQ(Labels().size(), 1u);
    auto* text = Labels()[0]->GetComponent<engine::Text>();
    EXPECT_EQ(text->GetText(), "+100");
    EXPECT_EQ(text->fontSize, 100);
    const double seconds = SecondsInFlight();
    // The time factor of 2 doubles the rise to 0.7 s but not the delay, which still adds at most
    // 0.5 s.
    EXPECT_GE(seconds, 0.7);
    EXPECT_LE(seconds, 0.7 + 0.5 + 2 / 60.0);
}

TEST_F(ScoreScreenTest, LabelsInFlightFinishAfterTheScreenHides) {
    ui.score->SetHitAnchor(anchor);
    ui.score->OnUpdateScorePoint(10);
    ui.score->OnUpdateScorePoint(20);
    EXPECT_EQ(Labels().size(), 2u);
    ui.score->Hide();
    // Longer than the 0.85 s a small label can need, so both labels must have finished by
    // themselves although the container was told to hide right after the hits.
    StepSeconds(1);
    EXPECT_TRUE(Labels().empty());
    EXPECT_FALSE(ui.score->Container()->ActiveSelf());
}

class LevelProgressScreenTest : public testsupport::ScreensFixture {
protected:
    engine::Text* Label() {
        return ui.levelProgress->Container()->FindDeep("Text")->GetComponent<engine::Text>();
    }
};

TEST_F(LevelProgressScreenTest, TheLabelIsBlueInPlayAndGreyAfterAFailure) {
    constexpr engine::Color kBlue{81 / 255.0f, 132 / 255.0f, 248 / 255.0f, 1};
    constexpr engine::Color kGrey{93 / 255.0f, 93 / 255.0f, 93 / 255.0f, 1};
    Modes().Change(GameMode::Home, 0);
    // Read without stepping a frame: the text and colour must be set within the mode change
    // itself.
    EXPECT_EQ(Label()->GetText(), "LEVEL 1");
    EXPECT_EQ(Label()->color, kBlue);
    StepSeconds(0.5);
    Modes().Change(GameMode::Play, 0);
    // Four digits, to bring out the thousands separator in the text read after the failure.
    s.game->SetCurrentLevel(1234);
    Modes().Change(GameMode::EndFail, 0);
    StepSeconds(0.45);
    EXPECT_EQ(Label()->GetText(), "LEVEL 1,234");
    EXPECT_EQ(Label()->color, kGrey);
    EXPECT_EQ(game::LevelProgressScreen::ColorFor(GameMode::Title), engine::Color::Black());
}

}  // namespace
