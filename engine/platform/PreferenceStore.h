// PreferenceStore: typed key-value preferences (int, float, string), held in memory and, once
// opened on a file, written through to SQLite with every change committed at once.
//
// A damaged file (SQLite finds it malformed or no database) is moved aside under a dated name,
// never rewritten, and a new store starts in its place. A location that cannot be used (missing
// or unwritable folder, a file where the folder should be, a read-only file) is reported and left
// untouched; the store then keeps working in memory only, and Problem says why. Reads never touch
// the disk.
#pragma once

#include "engine/core/Event.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PreferenceStore {
public:
    /// An in-memory store: nothing is written anywhere until Open succeeds.
    PreferenceStore();
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    /// Uses the database at `path` (created if missing) and loads its values, replacing those
    /// held. A damaged file and the -wal, -shm and -journal companions present before the open are
    /// first renamed to `path` + ".corrupt-YYYYMMDD-HHMMSS" (local time; "-2", "-3", ... added if
    /// taken; companions keep their suffix) and a new database is created at `path`, both paths
    /// logged. Returns false, with the path and reason logged, if the file cannot be written;
    /// values readable from it are still loaded and the store goes on in memory.
    bool Open(const std::string& path);
    /// Closes the file; values stay in memory.
    void Close();
    /// True while writes reach the file: it is open and the last write to it succeeded.
    bool IsPersistent() const { return db_ != nullptr && !writeFailing_; }
    /// Why writes do not reach the file, as "PATH: reason" ("" while they do). Before any Open:
    /// "(no file): no preference file was opened"; after Close: "PATH: closed".
    std::string Problem() const;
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

    /// A key's value whatever its type, for keys that the typed getters do not give.
    struct RawValue {
        /// "int", "float", "string", or for a row of the file that cannot be read as its type
        /// column says (an unknown type, a number type over a value of another kind, or a float
        /// type over a number beyond a float's range)
        /// "type N holding KIND", KIND one of "integer", "real", "text", "blob", "null".
        std::string type;
        std::string text;  ///< numbers in decimal; an unreadable row's value as the file holds it
    };
    /// nullopt when the key is absent. An unreadable row gives no value to GetInt, GetFloat or
    /// GetString, stays in the file as it is, and is replaced when the key is written.
    std::optional<RawValue> Raw(std::string_view key) const;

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
    // A row of the file that cannot be read as its type column says, kept as the file holds it.
    struct Unreadable {
        int type;
        std::string kind;  // the SQLite storage class of its value
        std::string text;
        bool operator==(const Unreadable&) const = default;
    };
    using Value = std::variant<int, float, std::string, Unreadable>;
    struct Database;

    // Opens `path_` into db_ and values_; false with `reason` set (and `damaged` when the file
    // itself is malformed) otherwise.
    bool Attach(std::string* reason, bool* damaged);
    // Renames the damaged file and those of its companions found before it was opened (others
    // are removed); `moved` names the companions moved, for the log.
    bool MoveAside(const std::vector<std::string>& companions, std::string* aside,
                   std::string* moved, std::string* reason) const;
    void Store(std::string_view key, Value value);
    // Writes the key's new value through to the file, unless it is `unchanged` and every write
    // so far went through (the file holds it then), and fires Written.
    void Commit(std::string_view key, const Value& value, bool unchanged = false);
    void Report(bool written, std::string_view key);
    const Value* Find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
    std::unique_ptr<Database> db_;
    std::string path_;
    std::string problem_;        // "PATH: reason" when Open failed
    bool writeFailing_ = false;  // the last write to the file failed (logged once per run)
    std::string writeProblem_;   // "PATH: reason" of that failed write
    bool allWritten_ = true;     // every write since Open reached the file
};

}  // namespace engine
