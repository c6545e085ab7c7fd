/*
 * Checks that game::HapticManager turns each valid request into a trace event and plays an impact
 * pulse only if the device supports it and the user's switch is on. The fixture listens at two
 * outputs, the trace for "haptic" events and the preferences for written keys, while a test can
 * swap the desktop device for a recording motor through SetHaptics. The last test follows Toggle
 * into the user record and its stored copy.
 */
#include "game/ui/HapticManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Trace.h"
#include "engine/platform/DesktopHaptics.h"
#include "engine/platform/Haptics.h"
#include "game/data/JSONDataUser.h"
#include "game/data/User.h"
#include "tests/game/data/UserTestScene.h"
#include "tests/support/GameFixture.h"

namespace {

using engine::ImpactStyle;
using game::ImpactFeedback;

// A device with a motor: it keeps the impact pulses it was asked to play.
class MotorHaptics final : public engine::Haptics {
public:
    std::vector<ImpactStyle> impacts;
    // Support is constant here, so with this device installed only the user's switch decides
    // whether a pulse is played.
    bool IsSupported() const override { return true; }
    void Impact(ImpactStyle style) override { impacts.push_back(style); }
    void Notification(engine::NotificationType) override {}
    void Selection() override {}
};

struct Kind {
    ImpactFeedback feedback;
    const char* name;
    ImpactStyle style;
};
// Ties each request to the name expected in the trace and the pulse expected at the device. The
// trace says "Medium" although the enumerator is spelled Midium.
const Kind kKinds[] = {{ImpactFeedback::Light, "Light", ImpactStyle::Light},
                       {ImpactFeedback::Midium, "Medium", ImpactStyle::Medium},
                       {ImpactFeedback::Heavy, "Heavy", ImpactStyle::Heavy}};

const char* const kUserKey = "com.blobroad.game.user";

// The user record's scene with the haptic manager, started (the first save is behind it); the
// trace's haptic events are collected.
class HapticManagerTest : public testsupport::GameFixture {
protected:
    testsupport::UserTestScene scene;
    game::HapticManager* haptic = nullptr;
    MotorHaptics motor;
    std::vector<nlohmann::json> traced;
    std::vector<std::string> written;

    void SetUp() override {
        GameFixture::SetUp();
        Load([&](engine::Application& a) {
            scene = testsupport::UserTestScene::Build(a);
            haptic = scene.object->AddComponent<game::HapticManager>();
        });
        StepFrames(1);
        // Attached after the first frame, so events from start-up are not collected. The parsed
        // line is not const, so looking up a missing "ev" yields null and the line is simply
        // skipped.
        Engine().GetTrace().SetSink([this](std::string_view line) {
            nlohmann::json j = nlohmann::json::parse(line);
            if (j["ev"] == "haptic") traced.push_back(j);
        });
        Prefs().Written.Add([this](std::string_view key) { written.emplace_back(key); });
    }
    void TearDown() override {
        // Takes the motor out before the application is torn down, so that it does not keep a
        // pointer to this fixture's member.
        app->SetHaptics(nullptr);
        GameFixture::TearDown();
    }

    // A cast to a reference throws std::bad_cast on a mismatch, so call this only while the motor
    // is not installed.
    engine::DesktopHaptics& Desktop() {
        return dynamic_cast<engine::DesktopHaptics&>(app->GetHaptics());
    }
    // Reads the switch back from the preferences instead of the user object in memory, so it shows
    // what was really saved. A record that does not parse fails the test, and a default record
    // lets it run on.
    bool StoredSwitch() {
        std::string error;
        auto record = game::JSONDataUser::FromJson(Prefs().GetString(kUserKey), kUserKey, &error);
        EXPECT_TRUE(record) << error;
        return record.value_or(game::JSONDataUser{}).isToggleHaptic;
    }
};

TEST_F(HapticManagerTest, OnTheDesktopEachKindIsTracedAndNothingReachesTheDevice) {
    EXPECT_FALSE(haptic->IsSupport());
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        traced.clear();
        haptic->Trigger(k.feedback);
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_EQ(traced[0]["kind"], k.name);
        EXPECT_EQ(traced[0]["played"], false);
    }
    EXPECT_EQ(Desktop().ImpactCount(), 0);
}

TEST_F(HapticManagerTest, ASupportedDevicePlaysEachKindAsItsImpactPulse) {
    app->SetHaptics(&motor);
    EXPECT_TRUE(haptic->IsSupport());
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        // Both lists are emptied for each kind, so the checks below see this request alone.
        traced.clear();
        motor.impacts.clear();
        haptic->Trigger(k.feedback);
        ASSERT_EQ(traced.size(), 1u);
        EXPECT_EQ(traced[0]["kind"], k.name);
        EXPECT_EQ(traced[0]["played"], true);
        EXPECT_EQ(motor.impacts, std::vector<ImpactStyle>{k.style});
    }
}

TEST_F(HapticManagerTest, WithTheSwitchOffTheRequestIsTracedButNotPlayed) {
    app->SetHaptics(&motor);
    // Passes true for isSave because an unsaved toggle leaves the record, and with it the switch,
    // as it was.
    haptic->Toggle(false, true);
    haptic->Trigger(ImpactFeedback::Heavy);
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["kind"], "Heavy");
    EXPECT_EQ(traced[0]["played"], false);
    EXPECT_TRUE(motor.impacts.empty());

    haptic->Toggle(true, true);
    haptic->Trigger(ImpactFeedback::Light);
    EXPECT_EQ(motor.impacts, std::vector<ImpactStyle>{ImpactStyle::Light});
}

TEST_F(HapticManagerTest, AValueOutsideTheKindsIsAnArgumentErrorAndNotTraced) {
    app->SetHaptics(&motor);
    // The throw has to come before the trace and the pulse, since both lists must still be empty
    // afterwards.
    EXPECT_THROW(haptic->Trigger(static_cast<ImpactFeedback>(3)), std::invalid_argument);
    EXPECT_TRUE(traced.empty());
    EXPECT_TRUE(motor.impacts.empty());
}

TEST_F(HapticManagerTest, ToggleSavesOnlyAChangeAskedToBeSaved) {
    struct Case {
        bool storedOn, isOn, isSave;
        bool expectStored, expectWrite;
    };
    // A write is expected only when isSave is true and isOn differs from the stored value. With
    // the switch stored on, Toggle(false, false) therefore leaves the user object, IsEnable and
    // the saved copy all true.
    const Case cases[] = {
        {true, false, true, false, true},    // switched off and saved
        {false, true, true, true, true},     // switched on and saved
        {true, true, true, true, false},     // already on: nothing saved
        {false, false, true, false, false},  // already off: nothing saved
        {true, false, false, true, false},   // not to be saved: the record is left alone
        {false, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.storedOn << ", Toggle(" << c.isOn << ", "
                                        << c.isSave << ")");
        // Brings the record and its saved copy to the case's starting value. The save itself
        // writes a key, so the list is cleared afterwards and then holds only what Toggle writes.
        scene.user->SetIsToggleHaptic(c.storedOn);
        scene.userManager->SaveDataToLocalStorage();
        written.clear();
        haptic->Toggle(c.isOn, c.isSave);
        EXPECT_EQ(scene.user->isToggleHaptic(), c.expectStored);
        EXPECT_EQ(haptic->IsEnable(), c.expectStored);
        EXPECT_EQ(StoredSwitch(), c.expectStored);
        EXPECT_EQ(!written.empty(), c.expectWrite);
    }
}

}  // namespace
