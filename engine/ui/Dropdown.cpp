/*
 * Builds a drop-down list out of scene objects when it opens, tears it down when it closes, and
 * keeps the chosen index into a list of option strings. Open makes a full-canvas blocker and then
 * one button row per option, and a press on either ends in Close. A row's click goes through
 * SetValue, so choices by pointer and by code update the caption and the event the same way. The
 * index stays within the options, or at 0 when there are none.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

constexpr float kLabelInset = 12;  // canvas units of padding each side of a row's label

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
    // Rows of an open list hold indices into the old options, so the list has to go before the
    // options are replaced.
    Close();
    options_ = std::move(options);
    // With 3 options a value of 5 becomes 2; with none the upper bound is max(0, -1) = 0, which
    // keeps the clamp range valid.
    value_ = std::clamp(value_, 0, std::max(0, int(options_.size()) - 1));
    UpdateCaption();
}

void Dropdown::SetValue(int index, bool notify) {
    const int clamped = std::clamp(index, 0, std::max(0, int(options_.size()) - 1));
    // Compared after clamping: asking for 9 of 3 options while 2 is chosen counts as no change and
    // stays silent.
    const bool changed = clamped != value_;
    value_ = clamped;
    UpdateCaption();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::OnPointerClick(const PointerEventData& /*data*/) {
    if (!IsInteractable()) return;
    if (open_)
        Close();
    else
        Open();
}

void Dropdown::OnDisable() {
    Close();
}

// The list hangs under the canvas object, after everything else, so it draws and takes hits on
// top; it is placed at the dropdown's bounds on the canvas, one row per option of the
// dropdown's height, going down from its bottom edge.
void Dropdown::Open() {
    if (open_ || options_.empty()) return;
    const RectTransform* rect = GetComponent<RectTransform>();
    Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return;
    const UiRect bounds = rect->CanvasBounds();
    // The floor of 1 keeps rows from collapsing when the dropdown has no height.
    const float rowHeight = std::max(1.0f, bounds.height);
    const float fontSize = captionText ? captionText->fontSize : rowHeight * 0.5f;

    Scene& scene = GetScene();
    SceneObject* list = scene.CreateObject(Owner().Name() + " List", &canvas->Owner());
    list->SetLayer(canvas->Owner().Layer());
    list->AddComponent<RectTransform>()->Stretch();

    SceneObject* blocker = scene.CreateObject("Blocker", list);
    blocker->AddComponent<RectTransform>()->Stretch();
    blocker->AddComponent<Image>()->color = Color{0, 0, 0, 0};  // takes hits, draws nothing
    blocker->AddComponent<Button>()->onClick.Add([this] { Close(); });

    SceneObject* rows = scene.CreateObject("Options", list);
    auto* rowsRect = rows->AddComponent<RectTransform>();
    rowsRect->anchorMin = rowsRect->anchorMax = {0, 0};
    rowsRect->pivot = {0, 1};
    // The pivot is the block's top-left corner, so bounds at y 300 with three rows of 40 fill y
    // 300 down to 180.
    rowsRect->anchoredPosition = {bounds.x, bounds.y};
    rowsRect->sizeDelta = {bounds.width, rowHeight * float(options_.size())};
    for (int i = 0; i < int(options_.size()); ++i)
        BuildRow(*rows, i, rowHeight, fontSize);

    list_ = list;
    open_ = true;
}

void Dropdown::BuildRow(SceneObject& rows, int index, float rowHeight, float fontSize) {
    Scene& scene = GetScene();
    SceneObject* row = scene.CreateObject("Option " + std::to_string(index), &rows);
    auto* rowRect = row->AddComponent<RectTransform>();
    rowRect->anchorMin = {0, 1};
    rowRect->anchorMax = {1, 1};
    rowRect->pivot = {0.5f, 1};
    rowRect->anchoredPosition = {0, -rowHeight * float(index)};
    rowRect->sizeDelta = {0, rowHeight};
    auto* background = row->AddComponent<Image>();
    background->color = index == value_ ? chosenRowColor : rowColor;
    auto* button = row->AddComponent<Button>();
    button->targetGraphic = background;
    // The index is captured by value, since the loop in Open has moved on by the time of a click.
    button->onClick.Add([this, index] {
        SetValue(index);
        Close();
    });

    SceneObject* label = scene.CreateObject("Label", row);
    auto* labelRect = label->AddComponent<RectTransform>();
    labelRect->Stretch();
    // Negative size relative to the stretched parent: a row 200 wide leaves 176 for the label.
    labelRect->sizeDelta = {-2 * kLabelInset, 0};
    auto* text = label->AddComponent<Text>();
    text->fontSize = fontSize;
    text->horizontal = HorizontalAlign::Left;
    text->wrap = false;
    text->richText = false;
    text->color = rowTextColor;
    text->SetText(options_[size_t(index)]);
}

// Destruction waits for the end of the frame; deactivating hides the list at once.
void Dropdown::Close() {
    if (!open_) return;
    open_ = false;
    // The list may already be gone or on its way out, for instance when OnDisable runs during
    // teardown.
    if (SceneObject* list = list_.Get(); list && !list->IsDestroying()) {
        list->SetActive(false);
        GetScene().Destroy(list);
    }
    list_ = nullptr;
}

void Dropdown::UpdateCaption() {
    if (captionText && !options_.empty()) captionText->SetText(options_[size_t(value_)]);
}

}  // namespace engine
