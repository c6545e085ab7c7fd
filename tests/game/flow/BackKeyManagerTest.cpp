#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "tests/game/flow/FlowFixture.h"

namespace {

using game::BackKeyManager;
using game::GameMode;
using game::IBackKey;
using testsupport::FlowFixture;

// A handler that answers `answer` and counts its calls.
class Handler : public IBackKey {
public:
    explicit Handler(bool answer) : answer_(answer) {}
    bool PressBackKey() override {
        ++calls;
        return answer_;
    }
    int calls = 0;

private:
    bool answer_;
};

// A handler on an object of the scene: its text names the object and the class.
class SceneHandler : public engine::Component, public IBackKey {
public:
    bool PressBackKey() override { return false; }
};

class BackKeyManagerTest : public FlowFixture {
protected:
    BackKeyManager& Keys() { return *s.managers.backKey; }
    Handler taking{true}, passing{false};
};

TEST_F(BackKeyManagerTest, TheHomeStateAloneTakesTheKeyAndStays) {
    EnterAndSettle(GameMode::Home);
    Inject(engine::PointerScriptEvent::Kind::Back);
    StepFrames(1);
    EXPECT_EQ(Keys().windowStack, std::vector<IBackKey*>{s.states.home});
    EXPECT_EQ(Current(), GameMode::Home);
}

// Each frame with a back key press calls the top handler once; frames without one call nobody.
TEST_F(BackKeyManagerTest, ABackKeyPressReachesTheTopHandlerInItsFrame) {
    Keys().Push(&passing);
    Keys().Push(&taking);
    StepFrames(2);
    EXPECT_EQ(taking.calls + passing.calls, 0) << "no key, no call";

    Inject(engine::PointerScriptEvent::Kind::Back);
    StepFrames(1);
    EXPECT_EQ(taking.calls, 1);
    EXPECT_EQ(passing.calls, 0);
    EXPECT_EQ(Keys().windowStack, std::vector<IBackKey*>{&passing}) << "it took the key";

    StepFrames(2);
    Inject(engine::PointerScriptEvent::Kind::Back);
    StepFrames(1);
    EXPECT_EQ(taking.calls, 1);
    EXPECT_EQ(passing.calls, 1) << "the next press reaches the new top";
    Keys().Pop(&passing);
}

TEST_F(BackKeyManagerTest, ATopHandlerThatTookTheKeyIsRemovedOnlyAboveAnotherAndNotHome) {
    struct Case {
        const char* name;
        std::vector<IBackKey*> pushed;
        std::vector<IBackKey*> after;
    };
    const Case cases[] = {
        {"taking alone stays", {&taking}, {&taking}},
        {"taking above another goes", {&passing, &taking}, {&passing}},
        {"passing above another stays", {&taking, &passing}, {&taking, &passing}},
        {"home above another stays", {&taking, s.states.home}, {&taking, s.states.home}},
    };
    for (const Case& c : cases) {
        Keys().windowStack.clear();
        Keys().stack.clear();
        for (IBackKey* w : c.pushed)
            Keys().Push(w);
        const size_t texts = Keys().stack.size();
        Keys().Trigger();
        EXPECT_EQ(Keys().windowStack, c.after) << c.name;
        EXPECT_EQ(Keys().stack.size(), texts) << c.name;  // identity texts stay
    }
    EXPECT_EQ(taking.calls, 2);  // only when it was on top
    EXPECT_EQ(passing.calls, 1);
}

TEST_F(BackKeyManagerTest, DuplicatePushesAndAbsentPopsAreIgnored) {
    Keys().Push(&taking);
    Keys().Push(&taking);
    Keys().Pop(&passing);
    EXPECT_EQ(Keys().windowStack, std::vector<IBackKey*>{&taking});
    EXPECT_EQ(Keys().stack, std::vector<std::string>{"Handler"});
    Keys().Pop(&taking);
    EXPECT_TRUE(Keys().windowStack.empty());
    EXPECT_TRUE(Keys().stack.empty());
    Keys().Trigger();  // empty: nothing to call
    EXPECT_THROW(Keys().Push(nullptr), std::invalid_argument);
}

// Pushed and popped over and over, the stack's texts stay whole and name their handlers in push
// order; a handler whose object was renamed since its push no longer matches its text, which
// stays.
TEST_F(BackKeyManagerTest, TheTextsNameTheirHandlersThroughPushesAndPops) {
    auto* longer =
        Scene().CreateObject("A handler with a rather long name")->AddComponent<SceneHandler>();
    auto* shorter = Scene().CreateObject("B")->AddComponent<SceneHandler>();
    const std::string longText = "A handler with a rather long name (SceneHandler)";
    const std::string shortText = "B (SceneHandler)";
    Keys().windowStack.clear();
    Keys().stack.clear();

    Keys().Push(longer);
    Keys().Push(&taking);
    Keys().Pop(longer);
    Keys().Push(shorter);
    EXPECT_EQ(Keys().stack, (std::vector<std::string>{"Handler", shortText}));
    Keys().Pop(&taking);
    Keys().Push(longer);
    Keys().Push(&passing);
    EXPECT_EQ(Keys().stack, (std::vector<std::string>{shortText, longText, "Handler"}));

    shorter->Owner().SetName("Renamed");
    Keys().Pop(shorter);
    Keys().Pop(&passing);
    EXPECT_EQ(Keys().windowStack, std::vector<IBackKey*>{longer});
    EXPECT_EQ(Keys().stack, (std::vector<std::string>{shortText, longText}));
    Keys().Pop(longer);
    EXPECT_EQ(Keys().stack, std::vector<std::string>{shortText});
}

}  // namespace
