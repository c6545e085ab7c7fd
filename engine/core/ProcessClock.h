// ProcessClock: how long the program has run, on a steady clock read once while the program
// starts (during static initialisation, before main; the loading of the executable and its
// shared libraries is not counted). Start-up figures such as the first frame on screen use it.
#pragma once

namespace engine {

class ProcessClock {
public:
    /// Milliseconds since the program started.
    static double Milliseconds();
};

}  // namespace engine
