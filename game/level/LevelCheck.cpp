/*
 * Loads one level file, tries to build its background and gathers the report lines on the way. A
 * rejected file and an exception from the builder both leave the background empty, which is what
 * Ok tests and what makes ApplyTo do nothing.
 */
#include "game/level/LevelCheck.h"

#include <exception>

#include "game/level/Level.h"
#include "game/level/LevelLoader.h"

namespace game {

LevelCheck LevelCheck::Run(const std::filesystem::path& path) {
    LevelCheck check;
    check.fileName = path.filename().string();
    check.file = LevelFile::Load(path.string(), &check.lines);
    if (check.file) {
        try {
            check.background = LevelLoader::BuildTemplate(*check.file);
        } catch (const std::exception& e) {
            check.lines.push_back(check.fileName + ": cannot be built: " + e.what());
        }
    }
    if (check.Ok()) check.lines.push_back(check.fileName + ": OK");
    return check;
}

void LevelCheck::ApplyTo(Level& level) const {
    if (!Ok()) return;
    // After Run, a background implies a file, because it is built only from one, so both can be
    // dereferenced.
    level.SetBackgroundData({*background, file->position, file->rotation, 1});
    level.SetHints(file->hints);
    level.SetItemSpawns(file->items);
    level.SetSkyIndex(file->sky);
    level.SetBulletCount(file->bullets);
    level.SetShots(file->shots);
}

}  // namespace game
