// The title and home screens in the flow scene with the real screens.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/TitleScreen.h"
#include "game/ui/TrackedBundleVersion.h"
#include "game/ui/Version.h"
#include "tests/game/ui/ScreensFixture.h"

namespace {

using game::GameMode;

// Drives the screens by mode changes and timed steps, then reads the bar, the texts and the
// figures' colours from the screens' own objects. The helpers look their object up by name again
// at each call.
class TitleHomeScreenTest : public testsupport::ScreensFixture {
protected:
    engine::Image* Bar() {
        return ui.title->Container()->FindDeep("LoadingBar")->GetComponent<engine::Image>();
    }
    engine::Text* VersionText() {
        return ui.title->Container()->FindDeep("Version")->GetComponent<engine::Text>();
    }
};

TEST_F(TitleHomeScreenTest, TheTitleShowsTheVersionAndFillsTheBarOnce) {
    EXPECT_EQ(game::TrackedBundleVersion::Current().version, "0.1.0");
    EXPECT_EQ(Bar()->fillAmount, 0);
    Modes().Change(GameMode::Title, 0);
    EXPECT_EQ(VersionText()->GetText(), "V.0.1.0");
    StepSeconds(0.35);
    EXPECT_EQ(Bar()->fillAmount, 0);  // fills once the fade-in is done
    StepSeconds(1.1);
    EXPECT_FLOAT_EQ(Bar()->fillAmount, 1);
    EXPECT_TRUE(ui.title->ContainerGroup()->blocksRaycasts);
}

TEST_F(TitleHomeScreenTest, LeavingTheTitleStopsTheBarWhereItIs) {
    Modes().Change(GameMode::Title, 0);
    StepSeconds(0.9);
    const float at = Bar()->fillAmount;
    EXPECT_GT(at, 0);
    EXPECT_LT(at, 1);
    ui.title->Hide();
    // 0.9 s and 1.5 s together go well past the 1.45 s at which the test above finds the bar full,
    // so a fill still running would show here.
    StepSeconds(1.5);
    EXPECT_EQ(Bar()->fillAmount, at);
    EXPECT_FALSE(ui.title->Container()->ActiveSelf());
}

TEST_F(TitleHomeScreenTest, TheBuildLabelShowsBothVersions) {
    EXPECT_EQ(game::Version::Label(), "<color=#6E6E6EFF>0.1.0</color>\r\nver  0.1.0");
}

TEST_F(TitleHomeScreenTest, APressStartsThePlayOnlyOnceTheHomeScreenHasFadedIn) {
    Modes().Change(GameMode::Home, 0);
    // 36 frames, still inside the fade-in, so the first tap must have no effect.
    StepSeconds(0.6);
    Tap(0.5f, 0.5f);
    EXPECT_EQ(Current(), GameMode::Home);
    StepSeconds(0.15);  // 0.7 s and a little
    Tap(0.5f, 0.5f, false);
    EXPECT_EQ(Current(), GameMode::Play);
}

TEST_F(TitleHomeScreenTest, TheFiguresFadeInAndTurnBackFromWhereverTheyAre) {
    const auto& figures = ui.home->ShapeRenderers();
    ASSERT_FALSE(figures.empty());
    for (const auto& f : figures)
        EXPECT_EQ(f->color, (engine::Color{1, 1, 1, 0}));
    Modes().Change(GameMode::Home, 0);
    // A little over the 1 s fade, so that the last step has surely reached the end colour.
    StepSeconds(1.05);
    for (const auto& f : figures)
        EXPECT_EQ(f->color, engine::Color::White());

    // Leave while a new fade-in is half way: from there towards transparent over 1 s.
    ui.home->Hide();
    StepSeconds(0.2);
    ui.home->Show();
    StepSeconds(0.75);
    const float halfway = figures[0]->color.a;
    // The value has to lie strictly between the ends, or the turn back from a partial fade would
    // not be tested.
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 1);
    ui.home->Hide();
    StepSeconds(0.5);
    EXPECT_LT(figures[0]->color.a, halfway);
    EXPECT_GT(figures[0]->color.a, 0);
    // 1.05 s in all since Hide, just past the 1 s fade, so the alpha is exactly 0.
    StepSeconds(0.55);
    EXPECT_EQ(figures[0]->color.a, 0);
}

TEST_F(TitleHomeScreenTest, TheHomePromptIsLocalized) {
    Modes().Change(GameMode::Home, 0);
    // Text is looked up below Prompt, so an object of the same name elsewhere on the screen is not
    // taken instead.
    const auto* prompt = ui.home->Container()->FindDeep("Prompt")->FindDeep("Text");
    EXPECT_EQ(prompt->GetComponent<engine::Text>()->GetText(), "TAP TO PLAY");
}

}  // namespace
