/*
 * Keeps an ordered list of absolute start folders and climbs from each towards the root, testing
 * for a content folder at each step. The first match wins, so earlier starts come before later
 * ones however far up they match. Filesystem calls report through an error_code, so a place that
 * cannot be read counts as not found.
 */
#include "apps/blobroad/ContentSearch.h"

#include <algorithm>
#include <system_error>

namespace blobroad {

namespace fs = std::filesystem;

ContentSearch::ContentSearch(std::vector<fs::path> starts) {
    std::error_code ec;
    for (const fs::path& start : starts) {
        // Normalised paths let the duplicate test compare them as plain values.
        const fs::path p = fs::absolute(start, ec).lexically_normal();
        if (!p.empty() && std::find(starts_.begin(), starts_.end(), p) == starts_.end())
            starts_.push_back(p);
    }
}

ContentSearch ContentSearch::ForThisRun(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return ContentSearch({fs::current_path(ec), exe.parent_path()});
}

std::optional<fs::path> ContentSearch::Find(const fs::path& relative, bool folder) const {
    std::error_code ec;
    for (const fs::path& start : starts_) {
        for (fs::path p = start; !p.empty(); p = p.parent_path()) {
            const fs::path candidate = p / "content" / relative;
            if (folder ? fs::is_directory(candidate, ec) : fs::is_regular_file(candidate, ec))
                return candidate;
            // The root is its own parent, so without this the climb would never end.
            if (p == p.parent_path()) break;
        }
    }
    return std::nullopt;
}

std::string ContentSearch::Describe() const {
    std::string out;
    for (const fs::path& start : starts_)
        out += (out.empty() ? "" : " or ") + start.string();
    return out + (starts_.size() > 1 ? " or any folder above them" : " or any folder above it");
}

}  // namespace blobroad
