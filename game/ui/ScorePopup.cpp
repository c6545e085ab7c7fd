/*
 * Supplies the object pool with a named recipe that turns an empty root into a one-line gold
 * label; ScoreScreen replaces the caption, font size and alpha at each use, the rest stays.
 */
#include "game/ui/ScorePopup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

engine::Prefab ScorePopupPrefab() {
    return {"ScorePopup", [](engine::SceneObject& root) {
                auto* rect = root.AddComponent<engine::RectTransform>();
                rect->sizeDelta = {420, 160};
                auto* text = root.AddComponent<engine::Text>();
                text->fontSize = 40;
                text->wrap = false;
                text->color = {1, 0.86f, 0.3f, 1};  // warm gold over the road
                text->SetText("+0");
            }};
}

}  // namespace game
