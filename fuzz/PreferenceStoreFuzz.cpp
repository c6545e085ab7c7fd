// libFuzzer target for the preference store's reading of stored values. The input describes rows
// of the store's table, one a line: "KEY<TAB>TYPE<TAB>KIND<TAB>VALUE", KIND the SQLite storage
// class the value is written with (i integer, r real, t text, b blob, n null; integers and reals
// are read from VALUE as strtoll/strtod read them). Another connection writes them into the
// store's table, as any other program could, and the store opens that database. What must hold:
// it opens; every row is a key; a row of a type the store wrote reads as that value (an int that
// fits, a float in a float's range, a string), and any other row gives only the getters'
// fallbacks and a Raw that says "type N holding KIND"; and once a key is written over an
// unreadable row, opening again reads it as written and every other key the same (an open
// rewrites nothing).
//
// The database is one of SQLite's in-memory ones ("file:/...?vfs=memdb", shared between the
// connections of the process): the store's Open, reading and writing run as they do on a file,
// without the file system's cost on every input.
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"

namespace {

using engine::PreferenceStore;

struct Row {
    std::string key;
    int type = 0;
    char kind = 'n';
    std::string value;
};

std::vector<Row> ReadRows(std::string_view text) {
    std::vector<Row> rows;
    while (!text.empty() && rows.size() < 32) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        std::string_view fields[4];
        for (int i = 0; i < 3; ++i) {
            const std::size_t tab = std::min(line.find('\t'), line.size());
            fields[i] = line.substr(0, tab);
            line.remove_prefix(std::min(tab + 1, line.size()));
        }
        fields[3] = line;
        Row row;
        row.key = std::string(fields[0]);
        row.type = std::atoi(std::string(fields[1]).c_str());
        row.kind = fields[2].empty() ? 'n' : fields[2][0];
        row.value = std::string(fields[3]);
        rows.push_back(std::move(row));
    }
    return rows;
}

constexpr const char* kDatabase = "file:/blobroad-prefs-fuzz?vfs=memdb";

// The connection that holds the database between inputs; it replaces the table's rows with
// `rows` for each input.
class Writer {
public:
    Writer() {
        // Filenames are read as URIs, in the store's connections too; no memory statistics (a
        // lock on every allocation, and SQLite allocates a great deal on every open).
        sqlite3_config(SQLITE_CONFIG_URI, 1);
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        if (sqlite3_open(kDatabase, &db_) != SQLITE_OK ||
            sqlite3_exec(db_,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                         nullptr, nullptr, nullptr) != SQLITE_OK ||
            sqlite3_prepare_v2(db_,
                               "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)",
                               -1, &insert_, nullptr) != SQLITE_OK)
            __builtin_trap();
    }
    ~Writer() {
        sqlite3_finalize(insert_);
        sqlite3_close(db_);
    }

    void Write(const std::vector<Row>& rows) {
        if (sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) != SQLITE_OK)
            __builtin_trap();
        for (const Row& row : rows) {
            sqlite3_bind_text(insert_, 1, row.key.data(), static_cast<int>(row.key.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int(insert_, 2, row.type);
            switch (row.kind) {
                case 'i':
                    sqlite3_bind_int64(insert_, 3, std::strtoll(row.value.c_str(), nullptr, 0));
                    break;
                case 'r':
                    sqlite3_bind_double(insert_, 3, std::strtod(row.value.c_str(), nullptr));
                    break;
                case 't':
                    sqlite3_bind_text(insert_, 3, row.value.data(),
                                      static_cast<int>(row.value.size()), SQLITE_STATIC);
                    break;
                case 'b':
                    sqlite3_bind_blob(insert_, 3, row.value.data(),
                                      static_cast<int>(row.value.size()), SQLITE_STATIC);
                    break;
                default:
                    sqlite3_bind_null(insert_, 3);
            }
            if (sqlite3_step(insert_) != SQLITE_DONE) __builtin_trap();
            sqlite3_reset(insert_);
        }
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

// Every key of the file as the store gives it.
std::map<std::string, PreferenceStore::RawValue> Snapshot(const PreferenceStore& store,
                                                          const std::vector<Row>& rows) {
    std::map<std::string, PreferenceStore::RawValue> all;
    for (const Row& row : rows) {
        const auto raw = store.Raw(row.key);
        if (!raw) __builtin_trap();
        all[row.key] = *raw;
    }
    return all;
}

bool SameRaw(const PreferenceStore::RawValue& a, const PreferenceStore::RawValue& b) {
    return a.type == b.type && a.text == b.text;
}

// What the store reads from one row: a typed value, or an unreadable row and nothing else.
void CheckRow(const PreferenceStore& store, const std::string& key,
              const PreferenceStore::RawValue& raw) {
    constexpr int kNoInt = -7;
    constexpr float kNoFloat = -7.5f;
    const int i = store.GetInt(key, kNoInt);
    const float f = store.GetFloat(key, kNoFloat);
    const std::string s = store.GetString(key, "\x01none");
    if (raw.type == "int") {
        if (raw.text != std::to_string(i) || f != kNoFloat || s != "\x01none") __builtin_trap();
    } else if (raw.type == "float") {
        if (std::isnan(f) || i != kNoInt || s != "\x01none") __builtin_trap();
    } else if (raw.type == "string") {
        if (s != raw.text || i != kNoInt || f != kNoFloat) __builtin_trap();
    } else {
        if (raw.type.rfind("type ", 0) != 0 || raw.type.find(" holding ") == std::string::npos)
            __builtin_trap();
        if (i != kNoInt || f != kNoFloat || s != "\x01none") __builtin_trap();
    }
}

// What the store must make of the row last written under a key, where the row alone says it.
void CheckAgainstRow(const PreferenceStore& store, const Row& row,
                     const PreferenceStore::RawValue& raw) {
    const bool known = row.type >= 0 && row.type <= 2;
    if (!known) {
        if (raw.type.rfind("type " + std::to_string(row.type) + " holding ", 0) != 0)
            __builtin_trap();
        return;
    }
    if (row.type == 0 && row.kind == 'i') {
        const long long v = std::strtoll(row.value.c_str(), nullptr, 0);
        const bool fits =
            v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        if (fits != (raw.type == "int")) __builtin_trap();
        if (fits && store.GetInt(row.key) != static_cast<int>(v)) __builtin_trap();
    }
    if (row.type == 1 && row.kind == 'r') {
        const double v = std::strtod(row.value.c_str(), nullptr);
        // Infinities are floats the store writes; a finite number beyond a float's range is not.
        const bool fits = std::isinf(v) || std::fabs(v) <= std::numeric_limits<float>::max();
        if (fits != (raw.type == "float")) __builtin_trap();
        if (fits && store.GetFloat(row.key) != static_cast<float>(v)) __builtin_trap();
    }
    if (row.type == 2 && (row.kind == 't' || row.kind == 'b'))
        if (raw.type != "string" || raw.text != row.value) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::SetConsoleLog(false), true);
    (void)quiet;
    static Writer writer;
    const std::string path = kDatabase;
    const auto rows = ReadRows(std::string_view(reinterpret_cast<const char*>(data), size));
    writer.Write(rows);

    std::map<std::string, PreferenceStore::RawValue> first;
    std::optional<std::string> unreadable;  // a key whose row the store does not read
    PreferenceStore store;
    if (!store.Open(path) || !store.IsPersistent()) __builtin_trap();
    first = Snapshot(store, rows);
    for (const auto& [key, raw] : first) {
        CheckRow(store, key, raw);
        if (raw.type.rfind("type ", 0) == 0) unreadable = key;
    }
    std::map<std::string, const Row*> last;
    for (const Row& row : rows)
        last[row.key] = &row;
    for (const auto& [key, row] : last)
        CheckAgainstRow(store, *row, first.at(key));

    // Written over, an unreadable row becomes the value written; every other row stays.
    if (!unreadable) return 0;
    store.SetString(*unreadable, "written");
    first[*unreadable] = {"string", "written"};
    store.Close();
    if (!store.Open(path)) __builtin_trap();
    for (const auto& [key, raw] : Snapshot(store, rows))
        if (!SameRaw(raw, first.at(key))) __builtin_trap();
    return 0;
}
