// ScorePopup: the content of the pooled "ScorePopup" template, the floating "+N" score label: a
// RectTransform with a bold white Text, centred on its anchor.
#pragma once

#include "engine/core/Prefab.h"

namespace game {

/// The prefab named "ScorePopup" for the object pool.
engine::Prefab ScorePopupPrefab();

}  // namespace game
