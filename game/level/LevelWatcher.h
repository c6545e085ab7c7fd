// LevelWatcher: the level maker's --watch-levels. Once a second (real time) it looks at the
// modification time and size of every level file the run's levels were built from; a changed file
// is checked as --check-levels checks it and its lines go to the log. A good file replaces its
// level's content (template, items, hints, shots, bullets, sky) as soon as the game is at home, so
// the next play uses it; when that level is the one on the home screen, it is rebuilt at once
// (behind a fade, as a return home does). A broken file keeps the last good level, and its errors
// show in the top corner of the window until the file is good again. No threads: one stat a file
// a second.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/app/Element.h"
#include "game/level/LevelCheck.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace game {

class Level;

class LevelWatcher : public Element {
public:
    static constexpr double POLL_SECONDS = 1.0;  // real time between two looks at the files
    static constexpr const char* MESSAGE_NAME = "LevelWatchMessage";

    /// The folder the scene's levels were built from (LevelLoader::BuildLevels).
    void SetLevelsDir(std::filesystem::path dir) { _levelsDir = std::move(dir); }
    /// Where the error text is shown: the UI canvas (set before the first frame).
    void SetCanvas(engine::SceneObject* canvas) { _canvas = canvas; }
    /// The error text in the window; inactive while every file is good.
    engine::Text* Message() const { return _message.Get(); }

    void Start() override;
    void Update() override;

private:
    struct Watched {
        std::filesystem::path path;
        std::filesystem::file_time_type time{};
        std::uintmax_t size = 0;
        engine::Ref<Level> level;           // null for a file that was broken at the start
        std::optional<LevelCheck> pending;  // a good edit not yet given to the level
        int generation = 0;                 // good edits given to the level
        std::vector<std::string> errors;    // of the last broken edit; empty when good
    };

    void Stat(Watched& w) const;
    void Poll();
    void Report(Watched& w, LevelCheck check);
    void ApplyPending();
    void RebuildHomeLevel();
    void ShowMessage();
    void BuildMessage();
    bool HomeShown() const;
    int GenerationOf(const Level* level) const;

    std::filesystem::path _levelsDir;
    engine::Ref<engine::SceneObject> _canvas;
    engine::Ref<engine::Text> _message;
    std::vector<Watched> _watched;
    double _nextPoll = 0;  // unscaled seconds
    // The background instance of the level on show, and the generation it was built from.
    engine::Ref<engine::SceneObject> _shownBackground;
    engine::Ref<Level> _shownLevel;
    int _shownGeneration = 0;
    bool _rebuilding = false;
    double _rebuildSince = 0;  // unscaled seconds
};

}  // namespace game
