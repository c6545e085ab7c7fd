#include "engine/core/ProcessClock.h"

#include <chrono>

namespace engine {
namespace {

// Read during static initialisation, before main runs.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();

}  // namespace

double ProcessClock::Milliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart)
        .count();
}

}  // namespace engine
