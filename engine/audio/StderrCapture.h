// StderrCapture: while it lives, what is written to standard error goes to a temporary file
// instead. A machine without sound makes ALSA and OpenAL print many lines while the default
// device is looked for, where the run says one warning; Last() gives their last line, the likeliest
// reason, and restores standard error.
#pragma once

#include <cstdio>
#include <string>

namespace engine {

class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    /// Restores standard error and returns the last non-empty line written while captured.
    std::string Last();

private:
    void Restore();

    std::FILE* file_;
    int saved_ = -1;
};

}  // namespace engine
