/*
 * Feeds a test pointer to UIEventSystem and checks which handler gets which events, and in what
 * order. Press, MoveTo and Release each start a pointer frame, feed it and step the engine once,
 * so a call is one frame of input. The Handler components write to one shared journal, which the
 * tests compare with the expected sequence and clear between two actions.
 */
#include "engine/ui/UIEventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PointerInput.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Records every pointer event it gets as "name:event".
class Handler : public Component,
                public IPointerDownHandler,
                public IPointerUpHandler,
                public IPointerClickHandler,
                public IDragHandler {
public:
    // The journal is held by reference and must outlive the component. Sharing one among the
    // handlers keeps the order of events between them visible.
    Handler(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
    void OnDrag(const PointerEventData&) override { Note("drag"); }
    void OnEndDrag(const PointerEventData&) override { Note("end"); }

private:
    void Note(const char* what) {
        // Only a repeat directly after itself is dropped. That holds for the other events too, so
        // two downs in a row from one handler would show up as one.
        if (journal_.empty() || journal_.back() != name_ + ":" + what)
            journal_.push_back(name_ + ":" + what);  // repeated drags recorded once
    }
    std::vector<std::string>& journal_;
    std::string name_;
};

using Journal = std::vector<std::string>;

// A 540 x 960 screen showing a 1080 x 1920 canvas (half a pixel per unit): a full-screen "back"
// graphic, then a panel holding a centred 400 x 400 "front" graphic drawn above it. Front's hit
// comes from a label child without a handler, so its events climb to front.
class UIEventSystemTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        // The render world and the pointer get the same size, so that pointer pixels and canvas
        // pixels mean the same points.
        engine.Module<RenderWorld>().SetScreenSize(540, 960);
        pointer.SetScreenSize(540, 960);
        SceneObject* root = scene.CreateObject("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        root->AddComponent<RectTransform>();

        SceneObject* back = scene.CreateObject("Back", root);
        back->AddComponent<RectTransform>()->Stretch();
        back->AddComponent<Graphic>();
        back->AddComponent<Handler>(journal, "back");

        // The panel has no graphic and takes no hits itself. It gives a CanvasGroup a place above
        // front and label that leaves back alone.
        panel = scene.CreateObject("Panel", root);
        panel->AddComponent<RectTransform>()->Stretch();
        front = scene.CreateObject("Front", panel);
        // 400 units are 200 px here, so front covers x from 170 to 370 and y from 380 to 580; (10,
        // 10) lies outside it.
        front->AddComponent<RectTransform>()->sizeDelta = {400, 400};
        frontGraphic = front->AddComponent<Graphic>();
        front->AddComponent<Handler>(journal, "front");
        SceneObject* label = scene.CreateObject("Label", front);
        label->AddComponent<RectTransform>()->Stretch();
        labelGraphic = label->AddComponent<Graphic>();

        events = scene.CreateObject("EventSystem")->AddComponent<UIEventSystem>();
        events->SetPointerInput(&pointer);
        StepFrames(1);
    }

    // Pointer feeds take pixels with the origin at the top left; the centre is (270, 480).
    void Press(float x, float y) {
        pointer.BeginFrame();
        pointer.PointerDown(x, y);
        StepFrames(1);
    }
    void MoveTo(float x, float y) {
        pointer.BeginFrame();
        pointer.PointerMove(x, y);
        StepFrames(1);
    }
    void Release() {
        pointer.BeginFrame();
        pointer.PointerUp();
        StepFrames(1);
    }
    void Tap(float x, float y) {
        Press(x, y);
        Release();
    }

    PointerInput pointer;
    UIEventSystem* events = nullptr;
    SceneObject* panel = nullptr;
    SceneObject* front = nullptr;
    Graphic* frontGraphic = nullptr;
    Graphic* labelGraphic = nullptr;
};

TEST_F(UIEventSystemTest, TopmostGraphicGetsDownUpClick) {
    Tap(270, 480);
    EXPECT_EQ(journal, (Journal{"front:down", "front:up", "front:click"}));
    journal.clear();
    Tap(10, 10);  // outside front: only back is there
    EXPECT_EQ(journal, (Journal{"back:down", "back:up", "back:click"}));
}

TEST_F(UIEventSystemTest, PressAndReleaseInOneFrameStillClicks) {
    pointer.BeginFrame();
    pointer.PointerDown(270, 480);
    // There is no BeginFrame in between, so the pointer is already up again when the engine looks.
    // The press must still be delivered, then the release and the click.
    pointer.PointerUp();
    StepFrames(1);
    EXPECT_EQ(journal, (Journal{"front:down", "front:up", "front:click"}));
}

TEST_F(UIEventSystemTest, BlockedGroupLetsTheGraphicBelowTakeTheHit) {
    // Neither front nor label is changed; the group on their parent takes both out of the hit
    // test.
    panel->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Tap(270, 480);
    EXPECT_EQ(journal, (Journal{"back:down", "back:up", "back:click"}));
}

TEST_F(UIEventSystemTest, GraphicsThatAreNotRaycastTargetsAreIgnored) {
    // Both have to be switched off: the label fills front, and a hit on it would climb to front's
    // handler.
    frontGraphic->raycastTarget = false;
    labelGraphic->raycastTarget = false;
    Tap(270, 480);
    EXPECT_EQ(journal, (Journal{"back:down", "back:up", "back:click"}));
}

TEST_F(UIEventSystemTest, MoveBeyondThresholdDragsWithoutClick) {
    events->dragThreshold = 10;
    Press(270, 480);
    MoveTo(276, 480);  // 6 px: still a press
    EXPECT_FALSE(events->Dragging());
    // The distance counts from the press at x = 270, not from the last move, which was 14 px away.
    MoveTo(290, 480);  // 20 px from the press
    EXPECT_TRUE(events->Dragging());
    MoveTo(300, 480);
    Release();
    // The release at (300, 480) is still over front, so it is the drag alone that holds back the
    // click. Up comes before end, and the journal shows one drag however many were sent.
    EXPECT_EQ(journal,
              (Journal{"front:down", "front:begin", "front:drag", "front:up", "front:end"}));
}

TEST_F(UIEventSystemTest, MoveWithinThresholdStillClicks) {
    events->dragThreshold = 10;
    Press(270, 480);
    // The distance is the straight line, sqrt(36 + 36); adding the two axes would give 12 and
    // start a drag.
    MoveTo(276, 486);  // about 8.5 px
    Release();
    EXPECT_EQ(journal, (Journal{"front:down", "front:up", "front:click"}));
}

TEST_F(UIEventSystemTest, ReleaseOverAnotherHandlerSendsUpButNoClick) {
    events->dragThreshold = 1000;  // the move is not a drag
    Press(270, 480);
    MoveTo(10, 10);
    Release();
    // Up goes to the handler that took the press, not to the one under the pointer. Back gets
    // nothing, having seen no press.
    EXPECT_EQ(journal, (Journal{"front:down", "front:up"}));
}

TEST_F(UIEventSystemTest, HigherSortOrderCanvasIsOnTop) {
    // A later full-screen canvas is on top at equal order, below at a lower one.
    SceneObject* overlay = scene.CreateObject("Overlay");
    // This canvas has no scaler, which does not matter here: cover is stretched over all of it and
    // so lies under the tap at any scale.
    auto* overlayCanvas = overlay->AddComponent<Canvas>();
    overlay->AddComponent<RectTransform>();
    SceneObject* cover = scene.CreateObject("Cover", overlay);
    cover->AddComponent<RectTransform>()->Stretch();
    cover->AddComponent<Graphic>();
    cover->AddComponent<Handler>(journal, "cover");
    StepFrames(1);
    Tap(270, 480);
    EXPECT_EQ(journal, (Journal{"cover:down", "cover:up", "cover:click"}));
    journal.clear();
    // The new order counts from the next tap on, and now outweighs that this canvas was created
    // later.
    overlayCanvas->sortOrder = -1;
    Tap(270, 480);
    EXPECT_EQ(journal, (Journal{"front:down", "front:up", "front:click"}));
}

}  // namespace
}  // namespace engine
