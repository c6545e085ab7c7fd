/*
 * Checks how the quality in use is settled between the suggestion for the device and the choice
 * stored in the user record. A test sets the suggestion, then UserLoaded stores a choice and
 * broadcasts that the user data is ready, which makes the manager decide. The fixture counts
 * change events and data broadcasts and records the preference keys written. Suggestion and
 * current quality are static, so they are reset around each test.
 */
#include "game/ui/QualityManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Messenger.h"
#include "game/flow/GameEvent.h"
#include "tests/game/data/UserTestScene.h"
#include "tests/support/GameFixture.h"

namespace {

using game::QualityManager;
using game::VisualQuality;

class QualityManagerTest : public testsupport::GameFixture {
protected:
    testsupport::UserTestScene scene;
    QualityManager* quality = nullptr;
    int changes = 0, dataQualityBroadcasts = 0;
    std::vector<std::string> written;

    void SetUp() override {
        GameFixture::SetUp();
        QualityManager::ResetQualityState();
        Load([&](engine::Application& a) {
            scene = testsupport::UserTestScene::Build(a);
            quality = scene.object->AddComponent<QualityManager>();
        });
        // The listeners are added after the load, so the counters leave out whatever happened
        // while the scene was built.
        quality->OnChangeQuality.Add([this] { ++changes; });
        Engine().GetMessenger().AddListener(
            game::GameEvent::UPDATE_DATA_QUALITY,
            std::function<void()>([this] { ++dataQualityBroadcasts; }));
        Prefs().Written.Add([this](std::string_view key) { written.emplace_back(key); });
    }
    void TearDown() override {
        QualityManager::ResetQualityState();
        GameFixture::TearDown();
    }

    // The choice must be in the record before the broadcast, because the manager reads it when the
    // message arrives.
    void UserLoaded(VisualQuality stored) {
        scene.user->SetQuality(static_cast<int>(stored));
        Engine().GetMessenger().Broadcast(game::GameEvent::UPDATE_LOCAL_STORAGE_USER);
    }
};

TEST_F(QualityManagerTest, RegistersAsTheInstance) {
    EXPECT_EQ(QualityManager::Instance(), quality);
}

// None in the record means the user never chose. The suggestion is then adopted and written back,
// so the next load finds a real choice.
TEST_F(QualityManagerTest, UserWithoutChoiceTakesTheSuggestionAndStoresIt) {
    QualityManager::SetPredefinedQuality(VisualQuality::Medium);
    UserLoaded(VisualQuality::None);
    EXPECT_EQ(QualityManager::CurrentQuality(), VisualQuality::Medium);
    EXPECT_EQ(scene.user->quality(), static_cast<int>(VisualQuality::Medium));
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dataQualityBroadcasts, 1);
}

TEST_F(QualityManagerTest, StoredChoiceOverridesTheSuggestionWithoutSaving) {
    QualityManager::SetPredefinedQuality(VisualQuality::High);
    UserLoaded(VisualQuality::Low);
    EXPECT_EQ(QualityManager::CurrentQuality(), VisualQuality::Low);
    EXPECT_TRUE(written.empty());  // the record already holds it
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(dataQualityBroadcasts, 1);
}

TEST_F(QualityManagerTest, SettingTheCurrentQualityDoesNothing) {
    UserLoaded(VisualQuality::Medium);
    // Clears what the load itself raised, so that only the call below is measured.
    changes = 0;
    written.clear();
    quality->SetQuality(VisualQuality::Medium);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(written.empty());
}

TEST_F(QualityManagerTest, ChoosingAnotherQualitySavesAndRaises) {
    UserLoaded(VisualQuality::Medium);
    // `written` needs no clearing here, since loading a stored choice writes nothing.
    changes = 0;
    quality->SetQuality(VisualQuality::High);
    EXPECT_EQ(QualityManager::CurrentQuality(), VisualQuality::High);
    EXPECT_EQ(scene.user->quality(), static_cast<int>(VisualQuality::High));
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(changes, 1);
}

}  // namespace
