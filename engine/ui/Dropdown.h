// Dropdown: a choice among named options. A click while interactable opens a list of the options
// under the caption (built as child objects with buttons, over everything else in the canvas); a
// click on an option chooses it and closes the list. SetValue changes it from code. Each change
// invokes onValueChanged with the new index.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class Dropdown : public Selectable {
public:
    Event<int> onValueChanged;
    /// The label that shows the chosen option.
    Text* captionText = nullptr;

    void SetOptions(std::vector<std::string> options);
    const std::vector<std::string>& Options() const { return options_; }
    int Value() const { return value_; }
    /// Clamped to the options; a real change notifies listeners when `notify`.
    void SetValue(int index, bool notify = true);
    bool IsOpen() const { return open_; }
    void Open();
    void Close();
    void OnPointerClick(const PointerEventData& data) override;
    void OnDisable() override;

    /// The open list's root (a child of the canvas object: a full-canvas blocker that closes the
    /// list when pressed, then the option rows), or nullptr while closed.
    SceneObject* ListObject() const { return list_.Get(); }
    /// Colours of the option rows and their labels.
    Color rowColor{1, 1, 1, 1};
    Color chosenRowColor{0.85f, 0.9f, 1, 1};
    Color rowTextColor{0.15f, 0.15f, 0.2f, 1};

private:
    void UpdateCaption();
    void BuildRow(SceneObject& list, int index, float rowHeight, float fontSize);

    Ref<SceneObject> list_;
    std::vector<std::string> options_;
    int value_ = 0;
    bool open_ = false;
};

}  // namespace engine
