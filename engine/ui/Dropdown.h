// Dropdown: a choice among named options. A click while interactable opens a list of the options
// under the caption (built as child objects with buttons, over everything else in the canvas); a
// click on an option chooses it and closes the list. SetValue changes it from code. Each change
// invokes onValueChanged with the new index.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Text;

class Dropdown : public Component, public IPointerClickHandler {
public:
    bool interactable = true;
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
    bool IsInteractable() const;
    void OnPointerClick(const PointerEventData& data) override;

private:
    std::vector<std::string> options_;
    int value_ = 0;
    bool open_ = false;
};

}  // namespace engine
