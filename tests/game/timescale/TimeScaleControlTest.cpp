// The control's registries: what its creation registers, duplicates, and the lookups' faults.
#include "game/timescale/TimeScaleControl.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "tests/game/timescale/TimeScaleFixture.h"

namespace {

using game::TimeScaleMode;

// Exercises a TimeScaleControl's registries of global clocks, local clocks and groups, from
// creation through lookup to removal. What a test adds inside Load's builder belongs to the same
// creation phase as the control, so the control's creation can register it; the test then queries
// the control directly. Clocks wanted after loading go through AddClock and RemoveClock instead.
// Faults are compared by text: Thrown turns an expected exception into its message.
class TimeScaleControlTest : public testsupport::TimeScaleFixture {};

// The message of what `f` throws, "" when it throws nothing.
template <class E>
std::string Thrown(const std::function<void()>& f) {
    // Catches E and the types derived from it. Any other exception passes through and fails the
    // calling test, so the choice of E is part of what is checked.
    try {
        f();
    } catch (const E& e) {
        return e.what();
    }
    return "";
}

TEST_F(TimeScaleControlTest, CreationRegistersClocksAndGroupsAndSkipsDuplicateKeys) {
    game::TimeScaleGroup *first = nullptr, *local = nullptr;
    game::LocalClock* watch = nullptr;
    Load([&] {
        AddGlobal("Root");
        // The duplicate carries scale 3 so that the scale read back later, 1, shows that the first
        // clock kept the key.
        AddGlobal("Root", 3);
        first = AddGroup("Root", "First");
        AddGroup("Root", "Second");
        AddGroup("Other", "Inactive")->Owner().SetActive(false);
        local = AddGroup("Mine", "Local");
        local->SetMode(TimeScaleMode::Local);
        watch = local->Owner().AddComponent<game::LocalClock>();
        // A local clock is registered under its parent's key, so it is looked up as "Root" below.
        // It does not clash with the global clock "Root", which sits in a separate registry.
        watch->SetParentKey("Root");
    });
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning, "[TimeScale] GlobalClock Already Exist !!! : Root"),
        1);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning, "[TimeScale] TimeScaleGroup Already Exist !!! : Root"),
        1);
    EXPECT_EQ(control->GlobalClocks().Count(), 1);
    EXPECT_EQ(control->GetGlobalClock("Root").LocalTimeScale(), 1);  // the first one
    EXPECT_EQ(&control->GetTimeScaleGroup("Root"), first);
    EXPECT_FALSE(control->HasTimeScaleGroup("Other"));  // inactive children are left out
    EXPECT_EQ(control->LocalClocks().Find("Root"), watch);
    EXPECT_EQ(&local->Clock(), watch);
}

TEST_F(TimeScaleControlTest, LookupsFailWithTheirMessages) {
    Load([&] { AddGlobal("Root"); });
    EXPECT_TRUE(control->HasClock("Root"));
    EXPECT_FALSE(control->HasClock("Slow"));
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    const Case faults[] = {
        {[&] { control->GetGlobalClock("Slow"); }, "Unknown global clock 'Slow'."},
        {[&] { control->AddClock("Root"); }, "Global clock 'Root' already exists."},
        {[&] { control->RemoveClock("Slow"); }, "Unknown global clock 'Slow'."},
        {[&] { control->GetTimeScaleGroup("Slow"); }, "Unknown timeScaleGroup 'Slow'."},
    };
    for (const Case& c : faults)
        EXPECT_EQ(Thrown<std::logic_error>(c.call), c.message);
    // An empty key is rejected before any lookup result matters, with std::invalid_argument. That
    // type derives from std::logic_error, so the narrower type is named here to tell the two kinds
    // of fault apart.
    const std::function<void()> emptyKeys[] = {
        [&] { control->HasClock(""); },          [&] { control->GetGlobalClock(""); },
        [&] { control->AddClock(""); },          [&] { control->RemoveClock(""); },
        [&] { control->HasTimeScaleGroup(""); }, [&] { control->GetTimeScaleGroup(""); },
    };
    for (const auto& call : emptyKeys)
        EXPECT_EQ(Thrown<std::invalid_argument>(call), "key");
}

TEST_F(TimeScaleControlTest, AddedClocksAreRegisteredOnTheControlAndRemovedAgain) {
    Load([&] { AddGlobal("Root", 2); });
    game::GlobalClock& slow = control->AddClock("Slow");
    EXPECT_EQ(&slow.Owner(), controlObject);
    slow.SetParentKey("Root");
    // With the parent at 2 the clock's resulting scale is 2 × 0.5 = 1, while its local scale alone
    // would read 0.5.
    slow.SetLocalTimeScale(0.5f);
    Step(20);
    EXPECT_FLOAT_EQ(control->GetGlobalClock("Slow").timeScale, 1);
    control->RemoveClock("Slow");
    EXPECT_FALSE(control->HasClock("Slow"));
    // The key is gone as soon as RemoveClock returns, but the components are counted only after a
    // frame, which leaves just "Root" on the control's object.
    Step();
    EXPECT_EQ(controlObject->GetComponents<game::GlobalClock>().size(), 1u);
}

TEST_F(TimeScaleControlTest, AGroupsMissingClockFailsWithItsMessage) {
    game::TimeScaleGroup *global = nullptr, *local = nullptr, *unknown = nullptr;
    Load([&] {
        AddGlobal("Root");
        global = AddGroup("Slow", "Global");
        local = AddGroup("Mine", "Local");
        local->SetMode(TimeScaleMode::Local);
        unknown = AddGroup("Odd", "Unknown");
        // 7 stands outside the named modes, to reach the fallback that prints the number. Loading
        // must succeed with all three groups; the fault comes when Clock() is called.
        unknown->SetMode(static_cast<TimeScaleMode>(7));
    });
    EXPECT_EQ(Thrown<std::logic_error>([&] { global->Clock(); }),
              "Missing global clock for timeline: 'Slow'.");
    EXPECT_EQ(Thrown<std::logic_error>([&] { local->Clock(); }),
              "Missing local clock for TimeScaleGroup.");
    EXPECT_EQ(Thrown<std::logic_error>([&] { unknown->Clock(); }), "Unknown timeScale mode: '7'.");
}

}  // namespace
