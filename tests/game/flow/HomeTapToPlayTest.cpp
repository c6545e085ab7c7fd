/*
 * Checks that a tap starts a play while Home is current and changes nothing in Title or Play.
 */
#include "game/flow/HomeTapToPlay.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using Kind = engine::PointerScriptEvent::Kind;
using game::GameMode;
using testsupport::FlowFixture;

class HomeTapToPlayTest : public FlowFixture {
protected:
    void SetUp() override {
        FlowFixture::SetUp();
        Scene().CreateObject("HomeTapToPlay")->AddComponent<game::HomeTapToPlay>();
    }
    // Press and release go into separate frames, so the press is handled before the release
    // arrives.
    void Tap() {
        Inject(Kind::Down);
        StepFrames(1);
        Inject(Kind::Up);
        StepFrames(1);
    }
};

TEST_F(HomeTapToPlayTest, APressStartsAPlayOnlyFromHome) {
    Modes().Change(GameMode::Title, 0);
    Tap();
    EXPECT_EQ(Current(), GameMode::Title);

    StepSeconds(1.5);
    ASSERT_EQ(Current(), GameMode::Home);
    Tap();
    EXPECT_EQ(Current(), GameMode::Play);
    Tap();
    EXPECT_EQ(Current(), GameMode::Play);
    // The three are None>Title, Title>Home, which Title makes by itself after 1.5 s, and
    // Home>Play; neither the first nor the last tap added one.
    EXPECT_EQ(modeChanges.size(), 3u);
}

}  // namespace
