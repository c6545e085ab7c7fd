/*
 * Swaps the standard error descriptor itself for a temporary file, so lines that C libraries print
 * are caught too, then reads that file back for its last line.
 */
#include "engine/audio/StderrCapture.h"

#include <unistd.h>

namespace engine {

StderrCapture::StderrCapture() : file_(std::tmpfile()) {
    if (!file_) return;
    // Text buffered before the capture still belongs to the old destination.
    std::fflush(stderr);
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) Restore();
}

StderrCapture::~StderrCapture() {
    Restore();
    if (file_) std::fclose(file_);
}

std::string StderrCapture::Last() {
    Restore();
    if (!file_) return {};
    std::rewind(file_);
    std::string last;
    char line[512];
    // A line over 511 characters arrives in pieces, and the last piece is kept.
    while (std::fgets(line, sizeof line, file_))
        if (line[0] != '\n') last = line;
    while (!last.empty() && (last.back() == '\n' || last.back() == '\r'))
        last.pop_back();
    return last;
}

void StderrCapture::Restore() {
    // -1 means nothing is redirected, so the destructor may call this again after Last().
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
}

}  // namespace engine
