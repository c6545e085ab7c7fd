// libFuzzer target for the level-file reader: any input either reads into a level or is rejected
// with messages that all name the source; a level that reads has bounded item rows and builds its
// background template (the road mesh) without throwing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/level/LevelFile.h"
#include "game/level/LevelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::SetConsoleLog(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> errors;
    const auto file = game::LevelFile::Parse(text, "fuzz.json", &errors);
    if (!file) {
        if (errors.empty()) __builtin_trap();
        for (const auto& e : errors)
            if (e.rfind("fuzz.json: ", 0) != 0) __builtin_trap();
        return 0;
    }
    if (!errors.empty()) __builtin_trap();
    for (const auto& item : file->items)  // rows are bounded: a file cannot ask for huge counts
        if (item.count < 1 || item.count > 100) __builtin_trap();
    const auto prefab = game::LevelLoader::BuildTemplate(*file);  // throws on a bad road piece
    if (!prefab.build) __builtin_trap();
    return 0;
}
