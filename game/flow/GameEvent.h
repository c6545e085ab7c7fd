// GameEvent: the names of the settings broadcasts sent through the engine's messenger.
#pragma once

namespace game {

struct GameEvent {
    static constexpr const char* UPDATE_LOCAL_STORAGE_USER = "updateLocalStorageUser";
    static constexpr const char* UPDATE_DATA_QUALITY = "updateDataQuality";
    static constexpr const char* DEBUG_EDITOR_REPAINT = "debugEditorRepaint";
};

}  // namespace game
