// libFuzzer target for the user-record reader: any input either reads into a record or is
// rejected with an error naming the source; a record read once writes a text that reads back as
// the same record with nothing adjusted (what a relaunch relies on: a rewritten record is never
// kept aside again).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "game/data/JSONDataUser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::SetConsoleLog(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto record = game::JSONDataUser::FromJson(text, "fuzz", &error);
    if (!record) {
        if (error.rfind("fuzz: ", 0) != 0) __builtin_trap();
        return 0;
    }
    const std::string written = record->ToJson();
    std::vector<std::string> adjusted;
    const auto again = game::JSONDataUser::FromJson(written, "written", &error, &adjusted);
    if (!again) __builtin_trap();
    if (!adjusted.empty()) __builtin_trap();
    if (!(*again == *record)) __builtin_trap();
    if (again->ToJson() != written) __builtin_trap();
    return 0;
}
