#include "engine/platform/ProcessMemory.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// The number after `key` on its line of `status` ("VmRSS:\t  31234 kB"), or 0.
int64_t FieldKb(std::string_view status, std::string_view key) {
    std::size_t at = 0;
    while ((at = status.find(key, at)) != std::string_view::npos) {
        if (at == 0 || status[at - 1] == '\n') {
            const std::string rest(status.substr(at + key.size(), 32));
            return std::strtoll(rest.c_str(), nullptr, 10);
        }
        at += key.size();
    }
    return 0;
}

}  // namespace

ProcessMemory ProcessMemory::Parse(std::string_view status) {
    return {FieldKb(status, "VmRSS:"), FieldKb(status, "VmHWM:")};
}

ProcessMemory ProcessMemory::Read() {
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (!file) return {};
    // The status file is a few KiB; one buffer on the stack holds it.
    char buffer[8192];
    const std::size_t size = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    return Parse(std::string_view(buffer, size));
}

}  // namespace engine
