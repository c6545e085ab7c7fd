#include "game/app/View.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

class ViewTest : public testsupport::EngineFixture {};

// A later View takes over the registry: only the earlier View component goes, not its object or
// the screens under it.
TEST_F(ViewTest, ALaterViewReplacesTheEarlierComponentAndKeepsItsObject) {
    engine::SceneObject* first = scene.CreateObject("View");
    first->AddComponent<game::View>();
    engine::SceneObject* screens = first->CreateChild("ViewContainer");
    screens->CreateChild("HomeScreen");
    StepFrames(1);
    ASSERT_EQ(game::View::Instance(scene), first->GetComponent<game::View>());

    engine::Ref<engine::SceneObject> firstRef = first;
    engine::Ref<engine::SceneObject> screensRef = screens;
    auto* second = scene.CreateObject("LaterView")->AddComponent<game::View>();
    StepFrames(1);  // destruction is applied at the end of the frame

    EXPECT_EQ(game::View::Instance(scene), second);
    ASSERT_TRUE(firstRef) << "the earlier view's object stays";
    EXPECT_EQ(firstRef->GetComponent<game::View>(), nullptr);
    ASSERT_TRUE(screensRef) << "the screens under it stay";
    EXPECT_NE(screensRef->Find("HomeScreen"), nullptr);
}

}  // namespace
