/*
 * Polls the level files and carries a good edit into its level in steps, so that a play in
 * progress is never altered. Start pairs files with levels; Poll notices a change by time or size,
 * and Report stores the checked result as pending or keeps its errors for the message panel.
 * Update hands pending content over only in Home mode, which raises that file's generation. A
 * shown background built from an older generation then triggers a fade and a rebuild of the home
 * level.
 */
#include "game/level/LevelWatcher.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/BaseApplication.h"
#include "game/app/Manager.h"
#include "game/app/Model.h"
#include "game/app/View.h"
#include "game/flow/BasicGameModeState.h"
#include "game/flow/Game.h"
#include "game/flow/GameModeManager.h"
#include "game/level/Level.h"
#include "game/level/LevelFactory.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelManager.h"
#include "game/level/PlayerFactory.h"
#include "game/props/BulletCellFactory.h"
#include "game/ui/CameraManager.h"
#include "game/ui/HomeScreen.h"

namespace game {
namespace {
constexpr double kRebuildFallback = 1.5;  // seconds: a fade cut short still rebuilds
constexpr float kMessageFontSize = 24;    // canvas units
constexpr float kMessagePadding = 20;     // canvas units above and below the lines together
}  // namespace

void LevelWatcher::Start() {
    // The levels were built from the files that read, in file order (LevelLoader::BuildLevels).
    const std::vector<Level*> levels = App().Manager().LevelFactory().All();
    // A file that does not load gets no level and does not advance the index. With files 1, 2 and
    // 3 where 2 is broken, file 1 takes levels[0], file 2 none and file 3 levels[1].
    std::size_t next = 0;
    for (const auto& path : LevelLoader::LevelFiles(_levelsDir)) {
        Watched w;
        w.path = path;
        // The stamp is taken before the load, so an edit landing between the two still differs at
        // the first poll.
        Stat(w);
        if (LevelFile::Load(path.string(), nullptr) && next < levels.size())
            w.level = levels[next++];
        _watched.push_back(std::move(w));
    }
    BuildMessage();
    _nextPoll = GetTime().UnscaledTime() + POLL_SECONDS;
    engine::Log("Watching {} level files in {}", _watched.size(), _levelsDir.string());
}

void LevelWatcher::Stat(Watched& w) const {
    std::error_code ec;
    // The error_code overloads do not throw on a file that is missing or locked. Fixed values
    // stand in on failure, so a deleted file counts as one change and then compares equal until it
    // returns.
    w.time = std::filesystem::last_write_time(w.path, ec);
    if (ec) w.time = {};
    w.size = std::filesystem::file_size(w.path, ec);
    if (ec) w.size = 0;
}

void LevelWatcher::Update() {
    // Which build of which level is on show: a new background instance is built from its
    // level's content of the moment.
    LevelManager& manager = App().Manager().Level();
    Level* current = manager.Current();
    engine::SceneObject* background = current ? current->Background() : nullptr;
    // This runs before ApplyPending, so the generation noted is the one the instance was built
    // from. If it is 0 and an edit then raises the file to 1, the mismatch below starts the
    // rebuild.
    if (background != _shownBackground.Get()) {
        _shownBackground = background;
        _shownLevel = current;
        _shownGeneration = GenerationOf(current);
    }

    const double now = GetTime().UnscaledTime();
    if (now >= _nextPoll) {
        // Counted from now rather than from the missed time, so a long frame leads to one poll and
        // not a burst of them.
        _nextPoll = now + POLL_SECONDS;
        Poll();
    }
    if (App().Model().Game().CurrentGameMode() != GameMode::Home) return;
    ApplyPending();
    // The fade callback and this timeout both need _rebuilding, and RebuildHomeLevel clears it
    // first, so whichever comes first does the work.
    if (_rebuilding && now - _rebuildSince >= kRebuildFallback) RebuildHomeLevel();
    if (!_rebuilding && _shownBackground.Get() && HomeShown() &&
        _shownGeneration != GenerationOf(_shownLevel.Get())) {
        _rebuilding = true;
        _rebuildSince = now;
        // The callback may run after this object is gone, so it holds a Ref and tests it instead
        // of capturing this.
        engine::Ref<LevelWatcher> self(this);
        App().Manager().Camera().FadeInToBlack([self] {
            if (LevelWatcher* watcher = self.Get(); watcher && watcher->_rebuilding)
                watcher->RebuildHomeLevel();
        });
    }
}

void LevelWatcher::Poll() {
    bool changed = false;
    for (Watched& w : _watched) {
        const auto time = w.time;
        const auto size = w.size;
        // Stat overwrites the stored stamp, hence the copies above. A broken file is therefore
        // reported once per edit, not at every poll.
        Stat(w);
        if (w.time == time && w.size == size) continue;
        Report(w, LevelCheck::Run(w.path));
        changed = true;
    }
    if (changed) ShowMessage();
}

// Takes the check by value because its lines or the whole result are moved into the watched entry.
// Polling goes on during a play, so the result is only parked here.
void LevelWatcher::Report(Watched& w, LevelCheck check) {
    const std::string name = w.path.filename().string();
    const std::string levelName = w.level.Get() ? w.level->Owner().Name() : std::string();
    if (!check.Ok()) {
        for (const std::string& line : check.lines)
            engine::LogError("{}", line);
        if (!levelName.empty()) engine::LogWarning("{}: the last good {} is kept", name, levelName);
        w.errors = std::move(check.lines);
        return;
    }
    w.errors.clear();
    for (const std::string& line : check.lines)
        engine::Log("{}", line);
    if (levelName.empty()) {
        engine::LogWarning(
            "{}: it did not read at the start, so it has no level: restart the "
            "game to play it",
            name);
        return;
    }
    engine::Log("{}: {} is rebuilt at the next return home (at once on the home screen)", name,
                levelName);
    // A newer good edit replaces one still waiting: two edits during one play give one ApplyTo and
    // raise the generation by one.
    w.pending = std::move(check);
}

void LevelWatcher::ApplyPending() {
    for (Watched& w : _watched) {
        if (!w.pending || !w.level.Get()) continue;
        w.pending->ApplyTo(*w.level);
        w.pending.reset();
        ++w.generation;
        engine::Log("{} rebuilt from {}", w.level->Owner().Name(), w.path.filename().string());
    }
}

// Returns 0 for null or for a level that no watched file owns, so such a level never looks
// outdated.
int LevelWatcher::GenerationOf(const Level* level) const {
    for (const Watched& w : _watched)
        if (level && w.level.Get() == level) return w.generation;
    return 0;
}

// The home screen is up and takes presses (its fade-in is over): the home entry has built the
// level on show.
bool LevelWatcher::HomeShown() const {
    const engine::CanvasGroup* group = App().View().Home().ContainerGroup();
    return group && group->blocksRaycasts && group->Owner().ActiveInHierarchy();
}

// Enters the home screen again, as a return home does behind its fade: the old body, belt and
// background go, and the home entry builds the level anew.
void LevelWatcher::RebuildHomeLevel() {
    // Cleared before the early returns, so that a rebuild given up because a play began does not
    // block later ones.
    _rebuilding = false;
    if (App().Model().Game().CurrentGameMode() != GameMode::Home) return;  // a play has begun
    Manager& managers = App().Manager();
    BasicGameModeState* home = managers.GameMode().GetState(GameMode::Home);
    if (!home) return;
    // Home is left before its objects are removed and entered again only after the old background
    // is gone. The new instance that follows is what makes Update note the new generation.
    home->ProcessOut();
    managers.BulletCellFactory().RemoveAll();
    managers.Level().StopProcess();
    managers.PlayerFactory().Remove();
    home->Initialize();
    home->ProcessIn();
}

// A dark panel along the top of the canvas with the errors of every broken file.
void LevelWatcher::BuildMessage() {
    engine::SceneObject* canvas = _canvas.Get();
    // Without a canvas _message stays null, and ShowMessage returns early; errors then go to the
    // log alone.
    if (!canvas) return;
    engine::SceneObject* panel = canvas->CreateChild(MESSAGE_NAME);
    panel->SetLayer(canvas->Layer());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->anchoredPosition = {0, -12};
    // With the anchors spanning the canvas width, -24 leaves 12 units free on each side. The
    // height of 80 only holds until ShowMessage fits it to the text.
    rect->sizeDelta = {-24, 80};
    auto* image = panel->AddComponent<engine::Image>();
    image->color = {0.1f, 0.02f, 0.02f, 0.82f};
    image->cornerRadius = 12;
    // The panel lets presses through to the screen under it.
    image->raycastTarget = false;
    engine::SceneObject* label = panel->CreateChild("Text");
    label->SetLayer(canvas->Layer());
    auto* labelRect = label->AddComponent<engine::RectTransform>();
    labelRect->Stretch();
    // Insets of 14 units left and right and 10 above and below. The vertical 20 must match
    // kMessagePadding, or the fitted panel would not suit its label.
    labelRect->sizeDelta = {-28, -20};
    auto* text = label->AddComponent<engine::Text>();
    text->fontSize = kMessageFontSize;
    text->horizontal = engine::HorizontalAlign::Left;
    text->vertical = engine::VerticalAlign::Top;
    // Error lines are shown literally, even if they contain markup characters.
    text->richText = false;
    text->color = {1, 0.55f, 0.5f, 1};
    _message = text;
    panel->SetActive(false);
}

void LevelWatcher::ShowMessage() {
    std::string lines;
    for (const Watched& w : _watched)
        for (const std::string& line : w.errors)
            lines += (lines.empty() ? "" : "\n") + line;
    engine::Text* text = _message.Get();
    if (!text) return;
    engine::SceneObject* panel = text->Owner().Parent();
    panel->SetActive(!lines.empty());
    if (lines.empty()) return;
    // The text is set before it is measured, since the panel height comes from the new content: a
    // preferred height of 58 gives a panel of 78.
    text->SetText(lines + "\n(the last good level is kept)");
    // The panel is as tall as its lines.
    if (auto* rect = panel->GetComponent<engine::RectTransform>())
        rect->sizeDelta.y = text->PreferredSize().y + kMessagePadding;
}

}  // namespace game
