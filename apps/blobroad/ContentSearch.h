// ContentSearch: where blobroad looks for its content when no folder is named on the command
// line: a content/ folder in the working directory or any folder above it, then in the
// executable's folder or any folder above it (so a build tree inside the source tree finds it).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace blobroad {

class ContentSearch {
public:
    /// Searches from each of `starts` upwards, in order (duplicates are searched once).
    explicit ContentSearch(std::vector<std::filesystem::path> starts);
    /// The working directory, then the running executable's folder (`argv0`'s when the system
    /// does not say).
    static ContentSearch ForThisRun(const char* argv0);

    /// The first START/content/RELATIVE (or in a folder above START) that exists: a folder when
    /// `folder`, else a regular file. nullopt when none does.
    std::optional<std::filesystem::path> Find(const std::filesystem::path& relative,
                                              bool folder) const;
    /// The folders searched, for messages: "/a/b or /c/d or any folder above them".
    std::string Describe() const;

private:
    std::vector<std::filesystem::path> starts_;
};

}  // namespace blobroad
