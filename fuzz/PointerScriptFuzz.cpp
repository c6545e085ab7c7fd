// libFuzzer target for the pointer-script parser: any input either parses into events that keep
// the format's promises or is rejected with a "NAME:LINE: reason" error.
#include "engine/platform/PointerScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = engine::PointerScript::Parse(text, "fuzz", &error);
    if (!script) {
        if (error.rfind("fuzz:", 0) != 0) __builtin_trap();
        return 0;
    }
    using Kind = engine::PointerScriptEvent::Kind;
    double previous = 0;
    bool pressed = false;
    for (const auto& e : script->Events()) {
        if (!(e.time >= previous) || !(e.x >= 0 && e.x <= 1) || !(e.y >= 0 && e.y <= 1))
            __builtin_trap();
        if ((e.kind == Kind::Move || e.kind == Kind::Up) && !pressed) __builtin_trap();
        if (e.kind == Kind::Down) pressed = true;
        if (e.kind == Kind::Up) pressed = false;
        previous = e.time;
    }
    const std::size_t due = script->TakeDue(previous).size();
    if (due != script->Events().size() || !script->Finished()) __builtin_trap();
    return 0;
}
