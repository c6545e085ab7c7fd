// PreferenceStore: typed key-value preferences (int, float, string), held in memory and, once
// opened on a file, written through to SQLite with every change committed at once.
//
// A file that cannot be used (missing directory, not a database, read-only) is reported and left
// untouched; the store then keeps working in memory only. Reads never touch the disk.
#pragma once

#include "engine/core/Event.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class PreferenceStore {
public:
    /// An in-memory store: nothing is written anywhere until Open succeeds.
    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// Uses the database at `path` (created if missing) and loads its values, replacing those
    /// held. Returns false, with the path and reason logged, if the file cannot be written; values
    /// readable from it are still loaded and the store goes on in memory.
    bool Open(const std::string& path);
    /// Closes the file; values stay in memory.
    void Close();
    /// True while writes reach the file.
    bool IsPersistent() const { return db_ != nullptr; }
    /// The path given to the last Open ("" if none).
    const std::string& Path() const { return path_; }

    void SetInt(std::string_view key, int value);
    /// NaN cannot be stored and is an argument error.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    /// A missing key, or one stored as another type, gives `fallback`.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    /// Fired after each change is applied, with its key ("" for DeleteAll). A change whose write
    /// to the file failed is still applied in memory and still fired.
    Event<std::string_view> Written;

    /// The user's data directory for `org`/`app` (created by SDL), or "" with an error logged.
    static std::string DefaultDirectory(const std::string& org, const std::string& app);
    /// The store's file inside `dir`; creates `dir` if missing (an error is logged if impossible).
    static std::string PathIn(const std::string& dir);

private:
    using Value = std::variant<int, float, std::string>;
    struct Database;

    void Store(std::string_view key, Value value);
    void Report(bool written, std::string_view key);
    const Value* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
    std::unique_ptr<Database> db_;
    std::string path_;
    bool writeFailing_ = false;  // the last write to the file failed (logged once per run)
};

}  // namespace engine
