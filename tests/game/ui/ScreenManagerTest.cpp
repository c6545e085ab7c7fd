/*
 * Checks how the screen manager collects the screens below a container and picks from them by
 * type. The test builds a small scene with two screens and one plain child, then hands the
 * container to the manager while loading. Afterwards it compares the lists for given types with
 * the screens it created, and reads the captured log for what had no match.
 */
#include "game/ui/ScreenManager.h"

#include <gtest/gtest.h>

#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/ui/FailScreen.h"
#include "game/ui/HomeScreen.h"
#include "game/ui/TitleScreen.h"
#include "tests/support/GameFixture.h"

namespace {

using game::BasicScreen;

class ScreenManagerTest : public testsupport::GameFixture {};

TEST_F(ScreenManagerTest, ListsTheScreensUnderTheContainerAndLogsWhatIsMissing) {
    // Created before loading, since the message about the plain child is expected from the load.
    engine::LogCapture logs;
    game::ScreenManager* manager = nullptr;
    BasicScreen *title = nullptr, *home = nullptr;
    Load([&](engine::Application& a) {
        engine::Scene& scene = a.GetEngine().GetScene();
        engine::SceneObject* container = scene.CreateObject("ViewContainer");
        title = container->CreateChild("TitleScreen")->AddComponent<game::TitleScreen>();
        container->CreateChild("Plain");
        home = container->CreateChild("HomeScreen")->AddComponent<game::HomeScreen>();
        manager = scene.CreateObject("ScreenManager")->AddComponent<game::ScreenManager>();
        manager->SetViewContainer(container);
    });
    EXPECT_TRUE(logs.Contains("Not exist component !! : Plain"));

    const std::vector<BasicScreen*> list = manager->GetScreens(
        {typeid(game::HomeScreen), typeid(game::FailScreen), typeid(game::TitleScreen)});
    // The order is that of the requested types, not of the children, where the title comes first.
    // The absent type is left out rather than filled with null.
    EXPECT_EQ(list, (std::vector<BasicScreen*>{home, title}));
    EXPECT_TRUE(logs.Contains("Not exist type : "));

    // Setting the active screens by type picks the same screens and replaces the list.
    manager->SetScreens({typeid(game::TitleScreen)});
    EXPECT_EQ(manager->ActiveScreens(), std::vector<BasicScreen*>{title});
    manager->SetScreens(
        {typeid(game::HomeScreen), typeid(game::FailScreen), typeid(game::TitleScreen)});
    EXPECT_EQ(manager->ActiveScreens(), list);
}

}  // namespace
