/*
 * Feeds pointer events frame by frame and compares the action the input manager produces with the
 * notices its subscribers receive. The two differ: an action is produced whether or not it is
 * registered, but only registered ones are delivered. Entering Play registers Up, Down and Drag
 * and starts the updates, so set-up goes through Home and Play before it subscribes. The events
 * are static and outlive a test, which is why they are cleared at the end of each.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using Kind = engine::PointerScriptEvent::Kind;
using game::GameMode;
using game::InputAction;
using game::InputManager;
using testsupport::FlowFixture;

// Input running as the Play mode runs it, with subscribers that note what they receive.
class InputManagerTest : public FlowFixture {
protected:
    std::vector<std::string> received;
    // Starts outside the viewport's 0 to 1 range, so a drag that never arrived cannot pass for a
    // real position.
    engine::Vector2 lastDrag{-1, -1};

    void SetUp() override {
        FlowFixture::SetUp();
        EnterAndSettle(GameMode::Home);
        Modes().Change(GameMode::Play, 0);
        InputManager::OnDown.Add([this] { received.push_back("Down"); });
        InputManager::OnUp.Add([this] { received.push_back("Up"); });
        InputManager::OnDrag.Add([this](engine::Vector2 p) {
            received.push_back("Drag");
            lastDrag = p;
        });
    }
    void TearDown() override {
        // The subscribers hold this fixture's address, so they have to go before it is destroyed;
        // a later test would otherwise call into a dead object.
        InputManager::ClearStaticEvents();
        FlowFixture::TearDown();
    }

    InputManager& Input() { return *s.managers.input; }
    /// Feeds `kinds` for the next frame, runs it and returns the last action produced.
    InputAction Frame(std::initializer_list<Kind> kinds = {}, float x = 0.5f, float y = 0.5f) {
        // The events are queued in the order given and handled together by the one frame below. An
        // empty list runs a frame without new pointer events.
        for (Kind k : kinds)
            Inject(k, x, y);
        StepFrames(1);
        return Input().CurrentInputAction();
    }
};

TEST_F(InputManagerTest, APressGivesDownHoldDragAndUpFrameByFrame) {
    struct Step {
        std::initializer_list<Kind> feed;
        float y;  // where the pointer goes (viewport units)
        InputAction produced;
        std::vector<std::string> received;
    };
    // The received lists are cumulative. The first frame produces HoldReady but delivers Down;
    // Hold is not registered in Play, so frame 2 adds nothing; from frame 3 a Drag arrives every
    // frame, even while the pointer rests. After the release the action stays Up without a second
    // notice.
    const Step steps[] = {
        {{Kind::Down}, 0.5f, InputAction::HoldReady, {"Down"}},
        {{}, 0.5f, InputAction::Hold, {"Down"}},
        {{}, 0.5f, InputAction::Drag, {"Down", "Drag"}},
        {{Kind::Move}, 0.8f, InputAction::Drag, {"Down", "Drag", "Drag"}},
        {{Kind::Up}, 0.8f, InputAction::Up, {"Down", "Drag", "Drag", "Up"}},
        {{}, 0.8f, InputAction::Up, {"Down", "Drag", "Drag", "Up"}},  // idle again
    };
    int frame = 1;
    for (const Step& step : steps) {
        EXPECT_EQ(Frame(step.feed, 0.25f, step.y), step.produced) << "frame " << frame;
        EXPECT_EQ(received, step.received) << "frame " << frame;
        ++frame;
    }
    EXPECT_NEAR(lastDrag.x, 0.25f, 1e-5f);
    EXPECT_NEAR(lastDrag.y, 0.8f, 1e-5f);
    EXPECT_FALSE(Input().ActiveInput());
}

// Down then Up, both in the frame of the press, and nothing in the frames after: the press is
// over, and the next one starts afresh.
TEST_F(InputManagerTest, APressReleasedWithinOneFrameGivesDownAndUp) {
    std::vector<std::string> timeline;  // "Action@frame"
    auto at = [this, &timeline](const char* action) {
        timeline.push_back(std::string(action) + "@" +
                           std::to_string(Engine().GetTime().FrameCount()));
    };
    // These subscribers refer to locals of the test. That holds because no frame runs between the
    // end of the body and the clearing in TearDown.
    InputManager::OnDown.Add([&] { at("Down"); });
    InputManager::OnUp.Add([&] { at("Up"); });
    InputManager::OnDrag.Add([&](engine::Vector2) { at("Drag"); });
    Frame();
    // The number of the frame that the next call runs; both notices must carry it.
    const std::string f = std::to_string(Engine().GetTime().FrameCount() + 1);

    EXPECT_EQ(Frame({Kind::Down, Kind::Up}), InputAction::Up);
    EXPECT_EQ(timeline, (std::vector<std::string>{"Down@" + f, "Up@" + f}));
    EXPECT_FALSE(Input().ActiveInput());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Frame(), InputAction::Up) << "idle after the release";
    EXPECT_EQ(timeline.size(), 2u) << "nothing in the frames after";
    EXPECT_EQ(received, (std::vector<std::string>{"Down", "Up"}));

    EXPECT_EQ(Frame({Kind::Down}), InputAction::HoldReady) << "the next press starts afresh";
    EXPECT_EQ(Frame(), InputAction::Hold);
}

// The step from HoldReady to Hold needs game time to pass, not just frames. With the time scale at
// 0 five frames change nothing, yet the release still ends the press.
TEST_F(InputManagerTest, WhileGameTimeStandsStillAPressStaysHoldReady) {
    Engine().GetTime().SetTimeScale(0);
    Frame({Kind::Down});
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Frame(), InputAction::HoldReady);
    EXPECT_EQ(Frame({Kind::Up}), InputAction::Up);
    EXPECT_EQ(received, (std::vector<std::string>{"Down", "Up"}));
}

TEST_F(InputManagerTest, WhileTheConsoleIsOpenNothingIsProcessedAndAReleaseIsMissed) {
    s.game->SetIsOpenConsole(true);
    EXPECT_EQ(Frame({Kind::Down}), InputAction::None);
    Frame({Kind::Up});
    EXPECT_TRUE(received.empty());

    s.game->SetIsOpenConsole(false);
    // This press is taken while the console is closed and gives the one Down expected below. Its
    // release falls into the open phase and is not made up for later, so only Reset ends the
    // press.
    Frame({Kind::Down});
    s.game->SetIsOpenConsole(true);
    Frame({Kind::Up});
    s.game->SetIsOpenConsole(false);
    Frame();
    EXPECT_EQ(received, std::vector<std::string>{"Down"});
    EXPECT_TRUE(Input().ActiveInput());  // the missed release leaves the press open
    Input().Reset();
    EXPECT_FALSE(Input().ActiveInput());
}

TEST_F(InputManagerTest, OnlyRegisteredActionsReachTheirSubscribers) {
    // Play's entry has already registered Up, Down and Drag; the list is emptied so that Up alone
    // remains.
    Input().DeregisterControll();
    Input().RegisterControlls(InputAction::Up);
    Frame({Kind::Down});
    Frame();
    EXPECT_EQ(Frame(), InputAction::Drag);  // produced, not delivered
    Frame({Kind::Up});
    EXPECT_EQ(received, std::vector<std::string>{"Up"});
}

TEST_F(InputManagerTest, RegisterControllsAddsInItsOwnOrderOnce) {
    Input().DeregisterControll();
    // HoldReady is part of the request but gets no place in the list. The rest is listed as Up,
    // Down, Hold, Drag, whatever the order asked for, and the second call adds no duplicates.
    const InputAction all = InputAction::Drag | InputAction::HoldReady | InputAction::Hold |
                            InputAction::Down | InputAction::Up;
    Input().RegisterControlls(all);
    Input().RegisterControlls(InputAction::Down | InputAction::Drag);
    EXPECT_EQ(Input().RegisterList(),
              (std::vector<InputAction>{InputAction::Up, InputAction::Down, InputAction::Hold,
                                        InputAction::Drag}));
}

TEST_F(InputManagerTest, LeavingPlayStopsInput) {
    s.managers.event->OnGameModeEndFail();
    Frame({Kind::Down});
    Frame({Kind::Up});
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(Input().CurrentInputAction(), InputAction::None);
}

// Needs no scene, since the events belong to the class and not to an instance. Clearing all three
// writes a single log line.
TEST(InputManagerStaticEventsTest, ClearingRemovesEverySubscriberAndLogsIt) {
    InputManager::OnDown.Add([] {});
    InputManager::OnDrag.Add([](engine::Vector2) {});
    InputManager::OnUp.Add([] {});
    engine::LogCapture log;
    InputManager::ClearStaticEvents();
    EXPECT_TRUE(InputManager::OnDown.Empty());
    EXPECT_TRUE(InputManager::OnDrag.Empty());
    EXPECT_TRUE(InputManager::OnUp.Empty());
    EXPECT_EQ(log.Count("Unregistering function"), 1);
}

}  // namespace
