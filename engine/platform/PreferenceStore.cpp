#include "engine/platform/PreferenceStore.h"

#include <SDL.h>
#include <sqlite3.h>

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace engine {
namespace {

// The type column: how `value` is to be read back.
enum ValueType { kInt = 0, kFloat = 1, kString = 2 };

// Runs one statement without results (schema, pragmas). Returns false and sets `reason` on error.
bool Exec(sqlite3* db, const char* sql, std::string* reason) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    *reason = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// SQLite's verdict that the file itself is malformed, as opposed to unreachable, locked or full.
bool IsDamage(int rc) {
    rc &= 0xff;
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// Reads the whole file once before anything is written to it, so a damaged or foreign file is
// found before it could be built on. `damaged` tells a malformed file from one that cannot be read.
bool CheckIntact(sqlite3* db, std::string* reason, bool* damaged) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &s, nullptr) != SQLITE_OK) {
        *reason = sqlite3_errmsg(db);
        *damaged = IsDamage(sqlite3_extended_errcode(db));
        return false;
    }
    const int rc = sqlite3_step(s);
    bool ok = false;
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        ok = text && std::string_view(text) == "ok";
        if (!ok) {
            // The report runs over several lines; the first problems are enough for the log.
            *reason = text ? text : "integrity check failed";
            std::replace(reason->begin(), reason->end(), '\n', ' ');
            if (reason->size() > 160) reason->replace(157, std::string::npos, "...");
            *damaged = true;
        }
    } else {
        *reason = sqlite3_errmsg(db);
        *damaged = IsDamage(rc);
    }
    sqlite3_finalize(s);
    return ok;
}

// sqlite's reason for a failed open, with the system's when there is one ("No such file ...").
std::string OpenFailure(sqlite3* db, int rc) {
    if (!db) return sqlite3_errstr(rc);
    std::string reason = sqlite3_errmsg(db);
    if (const int err = sqlite3_system_errno(db); err != 0)
        reason += " (" + std::error_code(err, std::generic_category()).message() + ")";
    return reason;
}

bool FitsInt(sqlite3_int64 v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

// A float column holds floats: a number beyond a float's range was not written by this store and
// would read as infinity. Infinities themselves are floats it writes.
bool FitsFloat(double v) {
    return std::isinf(v) || std::fabs(v) <= std::numeric_limits<float>::max();
}

const char* StorageClass(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER:
            return "integer";
        case SQLITE_FLOAT:
            return "real";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "blob";
        default:
            return "null";
    }
}

// The files SQLite keeps beside a database, which belong to it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// "20261225-043012", local time.
std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string_view ColumnText(sqlite3_stmt* s, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return text ? std::string_view(text, sqlite3_column_bytes(s, column)) : std::string_view();
}

}  // namespace

// The open connection and its prepared statements, finalized before the connection closes.
struct PreferenceStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    std::string lastError;

    ~Database() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        sqlite3_close(db);
    }

    bool Prepare(std::string* reason) {
        const auto prepare = [&](const char* sql, sqlite3_stmt** out) {
            return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) ==
                   SQLITE_OK;
        };
        if (prepare("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", &upsert) &&
            prepare("DELETE FROM prefs WHERE key = ?1", &remove) &&
            prepare("DELETE FROM prefs", &removeAll))
            return true;
        *reason = sqlite3_errmsg(db);
        return false;
    }

    // Each statement runs in autocommit mode: it is durable once sqlite3_step returns DONE.
    bool Run(sqlite3_stmt* s) {
        const bool ok = sqlite3_step(s) == SQLITE_DONE;
        if (!ok) lastError = sqlite3_errmsg(db);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return ok;
    }

    bool Upsert(std::string_view key, const Value& value) {
        sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value)) {
            sqlite3_bind_int(upsert, 2, kInt);
            sqlite3_bind_int(upsert, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            sqlite3_bind_int(upsert, 2, kFloat);
            sqlite3_bind_double(upsert, 3, *f);
        } else {
            const auto& s = std::get<std::string>(value);
            sqlite3_bind_int(upsert, 2, kString);
            sqlite3_bind_text(upsert, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        return Run(upsert);
    }

    bool Remove(std::string_view key) {
        sqlite3_bind_text(remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        return Run(remove);
    }

    bool RemoveAll() { return Run(removeAll); }
};

PreferenceStore::PreferenceStore() = default;
PreferenceStore::~PreferenceStore() = default;

bool PreferenceStore::Open(const std::string& path) {
    Close();
    values_.clear();
    path_ = path;
    problem_.clear();
    writeFailing_ = false;
    writeProblem_.clear();
    allWritten_ = true;

    // Opening a database in WAL mode creates empty companions; only those found before belong
    // to the file.
    std::vector<std::string> companions;
    for (const char* companion : kCompanions)
        if (Exists(path + companion)) companions.push_back(path + companion);

    std::string reason;
    bool damaged = false;
    if (Attach(&reason, &damaged)) return true;
    if (damaged) {
        std::string aside, moved, why;
        if (MoveAside(companions, &aside, &moved, &why)) {
            LogError(
                "Preferences {} are damaged ({}); the file is kept as {}{} and a new store starts "
                "at {}",
                path, reason, aside, moved, path);
            if (Attach(&reason, &damaged)) return true;
        } else {
            reason =
                fmt::format("the file is damaged ({}) and cannot be moved aside: {}", reason, why);
        }
    }
    problem_ = path + ": " + reason;
    // The one thing a player needs to know; the store goes on in memory.
    LogWarning("progress will not be saved: {}", problem_);
    return false;
}

bool PreferenceStore::Attach(std::string* reason, bool* damaged) {
    *damaged = false;
    auto d = std::make_unique<Database>();
    const int rc =
        sqlite3_open_v2(path_.c_str(), &d->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        *reason = OpenFailure(d->db, rc);
        return false;
    }
    // Until the file has proven sound, closing must not copy a write-ahead log into it.
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    const auto failed = [&] {
        *reason = sqlite3_errmsg(d->db);
        *damaged = IsDamage(sqlite3_extended_errcode(d->db));
        return false;
    };

    if (!CheckIntact(d->db, reason, damaged)) return false;
    // SQLite falls back to a read-only connection when the file cannot be written.
    const bool readOnly = sqlite3_db_readonly(d->db, "main") == 1;
    if (!readOnly && sqlite3_exec(d->db,
                                  "CREATE TABLE IF NOT EXISTS prefs("
                                  "key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                                  nullptr, nullptr, nullptr) != SQLITE_OK)
        return failed();

    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(d->db, "SELECT key, type, value FROM prefs", -1, &select, nullptr) !=
        SQLITE_OK)
        return failed();
    decltype(values_) loaded;
    int step;
    while ((step = sqlite3_step(select)) == SQLITE_ROW) {
        std::string key(ColumnText(select, 0));
        const int type = sqlite3_column_int(select, 1);
        const int kind = sqlite3_column_type(select, 2);  // before any conversion of the value
        if (type == kInt && kind == SQLITE_INTEGER && FitsInt(sqlite3_column_int64(select, 2))) {
            loaded.emplace(std::move(key), sqlite3_column_int(select, 2));
        } else if (type == kFloat && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER) &&
                   FitsFloat(sqlite3_column_double(select, 2))) {
            loaded.emplace(std::move(key), static_cast<float>(sqlite3_column_double(select, 2)));
        } else if (type == kString) {
            loaded.emplace(std::move(key), std::string(ColumnText(select, 2)));
        } else {
            // Not a row this store wrote: keep it as it is for whoever knows what it holds.
            LogWarning(
                "Preferences {}: key '{}' has type {} holding {}, which is not read as a value; "
                "the row stays as it is until the key is written",
                path_, key, type, StorageClass(kind));
            Unreadable row{type, StorageClass(kind), std::string(ColumnText(select, 2))};
            loaded.emplace(std::move(key), std::move(row));
        }
    }
    sqlite3_finalize(select);
    if (step != SQLITE_DONE) return failed();
    values_ = std::move(loaded);

    if (readOnly) {
        *reason = "the file is read-only";
        return false;
    }
    // WAL keeps a crash from ever leaving a half-written record; FULL syncs every commit.
    if (!Exec(d->db, "PRAGMA journal_mode=WAL", reason) ||
        !Exec(d->db, "PRAGMA synchronous=FULL", reason) || !d->Prepare(reason))
        return false;
    sqlite3_db_config(d->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db_ = std::move(d);
    return true;
}

bool PreferenceStore::MoveAside(const std::vector<std::string>& companions, std::string* aside,
                                std::string* moved, std::string* reason) const {
    namespace fs = std::filesystem;
    const auto taken = [](const std::string& name) {
        if (Exists(name)) return true;
        for (const char* companion : kCompanions)
            if (Exists(name + companion)) return true;
        return false;
    };
    // Never over an earlier damaged file: a second one within the same second gets "-2".
    const std::string stem = path_ + ".corrupt-" + TimeStamp();
    *aside = stem;
    for (int n = 2; taken(*aside); ++n)
        *aside = stem + "-" + std::to_string(n);

    std::error_code ec;
    fs::rename(path_, *aside, ec);
    if (ec) {
        *reason = fmt::format("{}: {}", *aside, ec.message());
        return false;
    }
    // The companions keep their suffix, so that SQLite finds them beside the moved file.
    moved->clear();
    for (const char* companion : kCompanions) {
        const std::string from = path_ + companion;
        if (!Exists(from)) continue;
        if (std::find(companions.begin(), companions.end(), from) == companions.end()) {
            fs::remove(from, ec);  // made empty by the check: nothing of the file's
            continue;
        }
        fs::rename(from, *aside + companion, ec);
        if (ec) {
            *reason = fmt::format("{}{}: {}", *aside, companion, ec.message());
            return false;
        }
        moved->append(moved->empty() ? "" : ", ").append(companion);
    }
    if (!moved->empty()) *moved = " (with its " + *moved + " files)";
    return true;
}

void PreferenceStore::Close() {
    db_.reset();
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Store(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (std::isnan(value))
        throw std::invalid_argument("PreferenceStore::SetFloat: NaN for key " + std::string(key));
    Store(key, value);
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // A string written over a string reuses its storage: saving a record again and again
    // allocates nothing once it has been as long.
    if (const auto it = values_.find(key); it != values_.end()) {
        if (auto* held = std::get_if<std::string>(&it->second)) {
            const bool same = *held == value;
            held->assign(value);
            Commit(key, it->second, same);
            return;
        }
    }
    Store(key, std::string(value));
}

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
    const Value* v = Find(key);
    const int* i = v ? std::get_if<int>(v) : nullptr;
    return i ? *i : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    const Value* v = Find(key);
    const float* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    const Value* v = Find(key);
    const std::string* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(fallback);
}

std::optional<PreferenceStore::RawValue> PreferenceStore::Raw(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return std::nullopt;
    if (const int* i = std::get_if<int>(v)) return RawValue{"int", std::to_string(*i)};
    if (const float* f = std::get_if<float>(v)) return RawValue{"float", fmt::format("{}", *f)};
    if (const std::string* s = std::get_if<std::string>(v)) return RawValue{"string", *s};
    const auto& row = std::get<Unreadable>(*v);
    return RawValue{fmt::format("type {} holding {}", row.type, row.kind), row.text};
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (db_) Report(db_->Remove(key), key);
    Written.Invoke(key);
}

void PreferenceStore::DeleteAll() {
    values_.clear();
    if (db_) Report(db_->RemoveAll(), "*");
    Written.Invoke({});
}

void PreferenceStore::Store(std::string_view key, Value value) {
    auto it = values_.find(key);
    bool same = false;
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        same = it->second == value;
        it->second = std::move(value);
    }
    Commit(key, it->second, same);
}

// A value the file holds already (every write went through) is not written again: the file
// would not change, and each commit waits for the disk.
void PreferenceStore::Commit(std::string_view key, const Value& value, bool unchanged) {
    if (db_ && !(unchanged && allWritten_)) Report(db_->Upsert(key, value), key);
    Written.Invoke(key);
}

void PreferenceStore::Report(bool written, std::string_view key) {
    // One line per run of failures: a full disk must not flood the log on every write.
    if (!written && !writeFailing_)
        LogError("Cannot save preference '{}' to {}: {}; keeping it in memory", key, path_,
                 db_->lastError);
    writeFailing_ = !written;
    if (!written) allWritten_ = false;
    writeProblem_ = written ? std::string() : path_ + ": " + db_->lastError;
}

std::string PreferenceStore::Problem() const {
    if (db_) return writeFailing_ ? writeProblem_ : std::string();
    if (!problem_.empty()) return problem_;
    return path_.empty() ? "(no file): no preference file was opened" : path_ + ": closed";
}

const PreferenceStore::Value* PreferenceStore::Find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::string PreferenceStore::DefaultDirectory(const std::string& org, const std::string& app) {
    char* dir = SDL_GetPrefPath(org.c_str(), app.c_str());
    if (!dir) {
        LogError("Cannot find the user data directory for {}/{}: {}", org, app, SDL_GetError());
        return {};
    }
    std::string result(dir);
    SDL_free(dir);
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

std::string PreferenceStore::PathIn(const std::string& dir) {
    if (dir.empty()) throw std::invalid_argument("PreferenceStore::PathIn: empty directory");
    namespace fs = std::filesystem;
    // A folder that cannot be made shows as the reason Open gives for the file in it.
    std::error_code ignored;
    fs::create_directories(dir, ignored);
    return (fs::path(dir) / "prefs.sqlite3").string();
}

}  // namespace engine
