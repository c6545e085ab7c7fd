// libFuzzer target for the localization-document reader: any input either reads into a document
// or is rejected with an error naming the source; a document read once writes a text that reads
// back as the same document.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/data/JSONDataLocalization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::SetConsoleLog(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto doc = game::JSONDataLocalization::Parse(text, "fuzz", &error);
    if (!doc) {
        if (error.rfind("fuzz: ", 0) != 0) __builtin_trap();
        return 0;
    }
    const std::string written = doc->ToJson();
    const auto again = game::JSONDataLocalization::Parse(written, "written", &error);
    if (!again || !(*again == *doc)) __builtin_trap();
    return 0;
}
