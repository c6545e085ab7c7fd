/*
 * Checks how a screen derived from game::BasicScreen hides, shows and refreshes itself, with a
 * subclass that only counts the hook calls. Build makes the screen and its container inside Load
 * and runs one frame; the tests then call Show, Hide and EnableContainer directly and read the
 * counters, the container's activity and its canvas group. The language state is static and shared
 * by the tests, so the fixture resets it on both sides of each one.
 */
#include "game/ui/BasicScreen.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/services/LocalizationManager.h"
#include "tests/support/GameFixture.h"

namespace {

using game::LocalizationManager;

// A screen that counts its hooks.
class CountingScreen : public game::BasicScreen {
public:
    int registers = 0, unregisters = 0, data = 0, texts = 0;
    void Register() override { ++registers; }
    void UnRegister() override { ++unregisters; }
    void SetData() override { ++data; }
    void SetText() override { ++texts; }
};

class BasicScreenTest : public testsupport::GameFixture {
protected:
    CountingScreen* screen = nullptr;
    engine::SceneObject* container = nullptr;
    engine::CanvasGroup* group = nullptr;

    void SetUp() override {
        // Comes before the base SetUp, so that the application starts with no language left over
        // from an earlier test.
        LocalizationManager::ResetLanguageState();
        GameFixture::SetUp();
    }
    void TearDown() override {
        // The base goes first: anything its teardown still does to the static language state is
        // then wiped by the reset.
        GameFixture::TearDown();
        LocalizationManager::ResetLanguageState();
    }

    void Build(bool withGroup) {
        Load([&](engine::Application&) {
            engine::SceneObject* object = Scene().CreateObject("Screen");
            screen = object->AddComponent<CountingScreen>();
            screen->EnableLocalization = true;
            container = object->CreateChild("Container");
            container->AddComponent<engine::RectTransform>();
            // Without a group the pointer stays null, so a test that calls Build(false) must not
            // read it.
            if (withGroup) group = container->AddComponent<engine::CanvasGroup>();
            screen->SetContainer(container);
        });
        StepFrames(1);
    }
};

TEST_F(BasicScreenTest, CreationHidesTheContainerWithHitTestingOff) {
    Build(true);
    EXPECT_FALSE(container->ActiveSelf());
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(screen->IsView());
}

TEST_F(BasicScreenTest, AContainerWithoutAGroupIsLoggedAndTheScreenStillWorks) {
    // The capture has to exist before Build, because the message is logged while the screen is
    // being created.
    engine::LogCapture log;
    Build(false);
    EXPECT_EQ(log.Count("Canvas Group Component is not exist !! : Container"), 1);
    screen->Show();
    EXPECT_TRUE(container->ActiveSelf());
    screen->EnableContainer(false);
    EXPECT_FALSE(container->ActiveSelf());
}

TEST_F(BasicScreenTest, ShowAndHideTwiceRegisterAndSubscribeOnlyOnce) {
    Build(true);
    // Listeners are compared with this starting count rather than with zero, so others already
    // subscribed do not matter.
    const size_t listeners = LocalizationManager::OnChangeLanguage.Count();
    screen->Show();
    screen->Show();
    EXPECT_TRUE(screen->IsView());
    EXPECT_TRUE(container->ActiveSelf());
    EXPECT_EQ(screen->registers, 1);
    EXPECT_EQ(LocalizationManager::OnChangeLanguage.Count(), listeners + 1);

    screen->Hide();
    screen->Hide();
    EXPECT_FALSE(screen->IsView());
    EXPECT_EQ(screen->unregisters, 1);
    EXPECT_EQ(LocalizationManager::OnChangeLanguage.Count(), listeners);
    // The base leaves the container to the screen's own fade-out.
    EXPECT_TRUE(container->ActiveSelf());
}

TEST_F(BasicScreenTest, DataRefreshesOnlyWhenDirtyAndTextsOnlyForANewLanguage) {
    Build(true);
    screen->Show();
    EXPECT_EQ(screen->data, 1);   // dirty from the start
    EXPECT_EQ(screen->texts, 1);  // no language shown yet
    EXPECT_FALSE(screen->IsDataDirtyFlag);

    // The second Show finds the dirty flag clear and the language unchanged, so both counts stay
    // at 1.
    screen->Hide();
    screen->Show();
    EXPECT_EQ(screen->data, 1);
    EXPECT_EQ(screen->texts, 1);

    screen->Hide();
    screen->IsDataDirtyFlag = true;
    screen->Show();
    EXPECT_EQ(screen->data, 2);
}

TEST_F(BasicScreenTest, EnableContainerSwitchesAlphaHitTestingAndActivity) {
    Build(true);
    screen->Show();
    screen->EnableContainer(true);
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->blocksRaycasts);
    EXPECT_TRUE(container->ActiveSelf());
    screen->EnableContainer(false);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->blocksRaycasts);
    EXPECT_FALSE(container->ActiveSelf());
}

}  // namespace
