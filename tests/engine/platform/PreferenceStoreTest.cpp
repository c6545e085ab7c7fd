/*
 * Checks a key-value store that keeps ints, floats and strings in a sqlite file and goes on in
 * memory when the file cannot be used. Many tests write through one store, let it close, and read
 * through another, since only a second store shows what reached the disk. Others prepare a
 * damaged, locked or immutable file first, then check three things together: what Open returns,
 * what the log and Problem() say, and that the file's bytes are as expected. The fixture gives
 * each test a directory of its own, and a store has to be closed before the bytes of its main file
 * are compared, because recent commits may still be in the -wal file.
 */
#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include "tests/support/ScopedEnv.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

using testsupport::ScopedEnv;

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;

// A file that does not exist reads as an empty string, so callers can add a -wal file that may or
// may not be there.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held; the temporary stream closes it before the function returns, so a
// store can open it at once.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test gets its own directory, removed afterwards.
class PreferenceStoreTest : public ::testing::Test {
protected:
    // The process id and the test's name keep tests that run at the same time apart. Removing the
    // directory first clears what an interrupted run with the same id may have left.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("blobroad-prefs-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "prefs.sqlite3").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
    std::string path_;
};

TEST_F(PreferenceStoreTest, ValuesSurviveCloseAndReopen) {
    // Used both as a value and as a key below: text with quotes and SQL in it must come back
    // unchanged, which holds only if it is never read as part of a statement.
    const std::string tricky = "it's \"quoted\"'); DROP TABLE prefs; -- 日本語 ✓";
    // The length is given because a string built from the literal alone would end at the NUL and
    // hold just "a".
    const std::string withNul("a\0b", 3);
    {
        // This store is never closed by hand: leaving the block destroys it, and the values must
        // be in the file after that too.
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("level", 12);
        store.SetInt("min", INT32_MIN);
        store.SetFloat("volume", 0.1f);
        store.SetFloat("big", -3.5e30f);
        store.SetString("name", tricky);
        store.SetString(tricky, "key with quotes");
        store.SetString("nul", withNul);
        store.SetString("empty", "");
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        // A key has one value of one type: the int replaces the string, so after reopening GetInt
        // gives 7 and GetString gives its fallback.
        store.SetString("retyped", "text");
        store.SetInt("retyped", 7);
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetInt("level"), 12);
    EXPECT_EQ(store.GetInt("min"), INT32_MIN);
    EXPECT_EQ(store.GetFloat("volume"), 0.1f);  // exact: floats go through double losslessly
    EXPECT_EQ(store.GetFloat("big"), -3.5e30f);
    EXPECT_EQ(store.GetString("name"), tricky);
    EXPECT_EQ(store.GetString(tricky), "key with quotes");
    EXPECT_EQ(store.GetString("nul"), withNul);
    EXPECT_TRUE(store.HasKey("empty"));
    EXPECT_FALSE(store.HasKey("gone"));
    EXPECT_EQ(store.GetInt("retyped"), 7);
    EXPECT_EQ(store.GetString("retyped", "-"), "-");

    store.DeleteAll();
    // Closed before the next store opens the file, so the check below reads the cleared state from
    // disk and not from this store's memory.
    store.Close();
    PreferenceStore cleared;
    ASSERT_TRUE(cleared.Open(path_));
    EXPECT_FALSE(cleared.HasKey("level"));
    EXPECT_FALSE(cleared.HasKey("name"));
}

// A string written over a string, longer or shorter, is the whole new text in memory and in the
// file; over a number it takes the key as a string.
TEST_F(PreferenceStoreTest, AStringWrittenOverAnotherIsStoredWhole) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        // Going from 300 characters to 5, and later from 500 to 13, would leave a tail of the old
        // text if only the new length were overwritten.
        store.SetString("record", std::string(300, 'a'));
        store.SetString("record", "short");
        EXPECT_EQ(store.GetString("record"), "short");
        store.SetString("record", std::string(500, 'b'));
        store.SetString("record", "the last text");
        store.SetInt("number", 3);
        store.SetString("number", "three");
    }
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetString("record"), "the last text");
    EXPECT_EQ(store.GetString("number"), "three");
    // The int 3 is gone, so an int read of this key gives the fallback and does not convert the
    // text.
    EXPECT_EQ(store.GetInt("number", -1), -1);
}

// Reads never convert: even the string "4" is not an int, and the int 3 is not a float. A caller
// that changes the type of a key therefore sees its fallback until it writes the key again.
TEST_F(PreferenceStoreTest, ValueOfAnotherTypeGivesTheFallback) {
    PreferenceStore store;  // in memory: the rule does not depend on the file
    store.SetInt("i", 3);
    store.SetFloat("f", 2.5f);
    store.SetString("s", "4");

    EXPECT_EQ(store.GetInt("i", -1), 3);
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("i", "x"), "x");
    EXPECT_EQ(store.GetFloat("f", -1.0f), 2.5f);
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("f", "x"), "x");
    EXPECT_EQ(store.GetString("s", "x"), "4");
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_TRUE(store.HasKey("s"));
    // NaN is refused by an exception before anything is stored, so the earlier 2.5 is still there
    // afterwards.
    EXPECT_THROW(store.SetFloat("f", std::nanf("")), std::invalid_argument);
    EXPECT_EQ(store.GetFloat("f"), 2.5f);
}

TEST_F(PreferenceStoreTest, WrittenFiresOncePerAppliedChange) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    std::vector<std::string> keys;
    // The keys are copied into strings, so the list does not depend on how long the text behind
    // each view lives.
    store.Written.Add([&](std::string_view key) { keys.emplace_back(key); });

    store.SetInt("a", 1);
    store.SetFloat("b", 1);
    store.SetString("c", "x");
    store.SetInt("a", 1);  // same value: still a write
    store.DeleteKey("b");
    store.DeleteKey("never");  // nothing to delete: no write
    // Keys a and c still exist here, yet clearing them is reported by one call and not by one per
    // key.
    store.DeleteAll();
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c", "a", "b", ""}));
}

// Open returns false and warns, but the store stays usable. Each case fails for its own reason,
// and Problem() must give both sqlite's general message and the system's specific one in brackets.
TEST_F(PreferenceStoreTest, UnusableLocationIsReportedAndStoreWorksInMemory) {
    WriteBytes(dir_ / "file", "a regular file");
    fs::create_directories(dir_ / "a-directory");
    struct Case {
        std::string path;
        const char* systemReason;
    };
    const Case cases[] = {
        {(dir_ / "file" / "prefs.sqlite3").string(), "Not a directory"},  // parent is a file
        {(dir_ / "missing" / "prefs.sqlite3").string(), "No such file or directory"},
        {(dir_ / "a-directory").string(), "Is a directory"},  // the path is a directory
        {"/proc/blobroad-prefs/prefs.sqlite3", "No such file or directory"},  // nothing may be made
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        PreferenceStore store;
        // Before any Open the store is already in memory only, and it says so.
        EXPECT_EQ(store.Problem(), "(no file): no preference file was opened");
        EXPECT_FALSE(store.Open(c.path));
        EXPECT_FALSE(store.IsPersistent());
        ASSERT_EQ(log.Count(LogLevel::Warning, "progress will not be saved: " + c.path), 1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(log.Contains("unable to open"));  // sqlite's reason
        EXPECT_EQ(store.Problem(),
                  c.path + ": unable to open database file (" + c.systemReason + ")");

        // Writes after the failed Open must add no further log lines; the one warning has already
        // told the user that nothing will be saved.
        store.SetInt("score", 5);
        EXPECT_EQ(store.GetInt("score"), 5);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);  // in-memory writes are not failures
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_FALSE(store.IsPersistent());
    }
    // The failed opens must leave no trace: no parent folder was made and the regular file in the
    // way was not touched.
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
    EXPECT_EQ(ReadBytes(dir_ / "file"), "a regular file");
}

// A value the file holds already is not written again (each commit waits for the disk); the
// write is still reported.
TEST_F(PreferenceStoreTest, SettingTheValueTheFileHoldsLeavesItsBytesAsTheyAre) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    store.SetInt("a", 1);
    store.SetFloat("b", 0.5f);
    store.SetString("c", "x");
    // A commit can sit in the -wal file before it reaches the main file, so both are compared;
    // looking at the main file alone could miss a write.
    auto bytes = [&] { return ReadBytes(path_) + ReadBytes(path_ + "-wal"); };
    const std::string before = bytes();
    int written = 0;
    // Added after the first three writes, so the count covers only the repeated ones.
    store.Written.Add([&](std::string_view) { ++written; });
    store.SetInt("a", 1);
    store.SetFloat("b", 0.5f);
    store.SetString("c", "x");
    EXPECT_EQ(bytes(), before);
    EXPECT_EQ(written, 3);
    // The counter-check: a real change does alter these bytes, so the equality above is not true
    // by accident.
    store.SetString("c", "y");
    EXPECT_NE(bytes(), before);
    store.Close();
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetString("c"), "y");
}

// A row whose value does not fit its type number reads as if it had no value, is warned about
// once, and can be looked at through Raw. It stays in the file until its key is written.
TEST_F(PreferenceStoreTest, RowsThatAreNotOfTheirTypeStayAsTheyAreUntilWritten) {
    {
        // Lets the store create the table that the raw inserts below need, and adds three good
        // rows to compare with.
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        store.SetString("plain", "text");
        store.SetInt("count", 3);
        store.SetFloat("volume", 0.5f);
    }
    struct Case {
        const char* key;
        const char* sql;  // the value, as SQL
        int type;
        const char* rawType;
        const char* rawText;
    };
    // 4294967296 is 2^32, beyond a 32-bit int; 1e300 and -1e39 are beyond the largest float, about
    // 3.4e38. The other rows hold text or NULL where a number belongs, or a type number the store
    // does not accept.
    const Case cases[] = {
        {"record as int", "'{\"topLevel\":6}'", 0, "type 0 holding text", "{\"topLevel\":6}"},
        {"record as 9", "'{\"topLevel\":6}'", 9, "type 9 holding text", "{\"topLevel\":6}"},
        {"int too big", "4294967296", 0, "type 0 holding integer", "4294967296"},
        {"float as text", "'0.5'", 1, "type 1 holding text", "0.5"},
        {"int as null", "NULL", 0, "type 0 holding null", ""},
        {"float too big", "1e300", 1, "type 1 holding real", "1.0e+300"},
        {"float too small", "-1e39", 1, "type 1 holding real", "-1.0e+39"},
    };
    // The store's own setters cannot produce such rows, so they are inserted through a plain
    // sqlite connection.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    for (const Case& c : cases) {
        // The value goes in as bare SQL, so each case decides by its own quotes whether sqlite
        // stores text, a number or NULL.
        const std::string sql = std::string("INSERT INTO prefs VALUES('") + c.key + "', " +
                                std::to_string(c.type) + ", " + c.sql + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    }
    // Closed before the bytes are read: the last connection to close moves what is in a -wal file
    // into the main file, so `before` includes the new rows.
    sqlite3_close(db);
    const std::string before = ReadBytes(path_);

    LogCapture log;
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    // One warning for each bad row and none for the three good ones.
    EXPECT_EQ(log.Count(LogLevel::Warning), static_cast<int>(std::size(cases)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(log.Count(LogLevel::Warning, std::string("key '") + c.key + "' has " + c.rawType),
                  1);
        // All three getters give the fallback, including the one that matches what the row really
        // holds: text under an int's type number is not handed out as a string.
        EXPECT_EQ(store.GetString(c.key, "-"), "-");
        EXPECT_EQ(store.GetInt(c.key, -1), -1);
        EXPECT_EQ(store.GetFloat(c.key, -1), -1);
        const auto raw = store.Raw(c.key);
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->type, c.rawType);
        EXPECT_EQ(raw->text, c.rawText);
    }
    EXPECT_EQ(store.Raw("plain")->type, "string");
    EXPECT_EQ(store.Raw("plain")->text, "text");
    EXPECT_EQ(store.Raw("count")->type, "int");
    EXPECT_EQ(store.Raw("count")->text, "3");
    EXPECT_EQ(store.Raw("volume")->type, "float");
    EXPECT_EQ(store.Raw("volume")->text, "0.5");
    EXPECT_FALSE(store.Raw("missing"));
    store.Close();
    EXPECT_EQ(ReadBytes(path_), before);  // reading them changed nothing

    // Writing one bad key replaces that row alone; the other record must still have its old text
    // after another reopen.
    ASSERT_TRUE(store.Open(path_));
    store.SetString("record as int", "{}");
    store.Close();
    ASSERT_TRUE(store.Open(path_));
    EXPECT_EQ(store.GetString("record as int"), "{}");
    EXPECT_EQ(store.Raw("record as 9")->text, "{\"topLevel\":6}");
}

// Sets the immutable attribute of a file (or a folder, whose entries then cannot change), which
// even root cannot write through; cleared on exit.
class Immutable {
public:
    // Failure is not an error here: if the file cannot be opened or the flag cannot be set, set_
    // stays false and the test can skip. The current flags are read first so that the file's other
    // attributes are kept.
    explicit Immutable(const fs::path& path) : fd_(open(path.c_str(), O_RDONLY)) {
        int flags = 0;
        if (fd_ >= 0 && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            set_ = ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    // Must run before TearDown, since an immutable file or folder cannot be deleted. It does,
    // because the object is local to the test body, which ends before TearDown starts, also when
    // the test is skipped.
    ~Immutable() {
        int flags = 0;
        if (set_ && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) close(fd_);
    }
    // To be checked before relying on the flag: setting it takes a privilege and a file system
    // that supports it.
    bool IsSet() const { return set_; }

private:
    // Owned by this object and kept open so that the destructor can clear the flag through it; -1
    // if the open failed.
    int fd_;
    bool set_ = false;
};

// The files in `dir` whose name starts with `prefix`, sorted.
std::vector<std::string> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // Matches only at the start of the name; an empty prefix takes every entry.
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    // Directory entries come in no fixed order. The sorting makes the result comparable, and
    // set_difference below needs it.
    std::sort(names.begin(), names.end());
    return names;
}

// Damage does not stop the store: Open moves the file and its companions to a new name, starts an
// empty store at the old path and returns true. The cases run in one directory, so later moves
// also have to leave the files of earlier ones alone.
TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideUnchangedAndANewStoreStarts) {
    // A real store cut to half its size, one whose table pages are then overwritten, and a file
    // that is no database; the first two come with journal companions.
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        for (int i = 0; i < 200; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    const std::string intact = ReadBytes(path_);
    // 200 values of 100 characters are at least 20000 bytes, above the 12288 asked for here. The
    // file then spans several pages, so both the cut and the overwriting hit stored data.
    ASSERT_GT(intact.size(), 3 * 4096u);
    const std::string truncated = intact.substr(0, intact.size() / 2);
    std::string overwritten = intact;
    // The first 4096 bytes stay, and with them sqlite's file header, so this file still looks like
    // a database at its start and the damage is found only further on.
    for (std::size_t i = 4096; i < overwritten.size(); ++i)
        overwritten[i] = char(i * 31);
    std::string garbage;
    // Starts with byte 3, not with the text that opens every sqlite file, so this one fails as no
    // database at all.
    for (int i = 0; i < 4096; ++i)
        garbage += char(i * 7 + 3);
    const std::string wal = "left by a crash";
    struct Case {
        const std::string& bytes;
        bool companions;
    };
    const Case cases[] = {{truncated, true}, {overwritten, true}, {garbage, false}};

    // The last number is optional. Nothing may follow it, so the names of the companions are
    // compared separately, as this name plus their ending.
    const std::regex asideName(R"(prefs\.sqlite3\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::string> kept;  // earlier cases' files, which later ones must not touch
    for (const Case& c : cases) {
        SCOPED_TRACE(kept.size());
        WriteBytes(path_, c.bytes);
        if (c.companions) {
            WriteBytes(path_ + "-wal", wal);
            WriteBytes(path_ + "-shm", "");
        }
        LogCapture log;
        PreferenceStore store;
        // True although the old data is gone from this path: the result tells whether writes will
        // be saved, and the new store can save them.
        EXPECT_TRUE(store.Open(path_));
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_EQ(store.Problem(), "");
        EXPECT_FALSE(store.HasKey("key1"));

        std::vector<std::string> files = FilesStartingWith(dir_, "prefs.sqlite3.corrupt-");
        std::vector<std::string> added;
        // What this case added is the present list without the files kept from earlier cases; both
        // lists are sorted.
        std::set_difference(files.begin(), files.end(), kept.begin(), kept.end(),
                            std::back_inserter(added));
        ASSERT_EQ(added.size(), c.companions ? 3u : 1u);
        // The main file's name is the beginning of its companions' names, so it sorts first,
        // followed by -shm and then -wal.
        const std::string& aside = added.front();
        EXPECT_TRUE(std::regex_match(aside, asideName)) << aside;
        EXPECT_EQ(ReadBytes(dir_ / aside), c.bytes);
        if (c.companions) {
            EXPECT_EQ(added[1], aside + "-shm");
            EXPECT_EQ(added[2], aside + "-wal");
            EXPECT_EQ(ReadBytes(dir_ / (aside + "-wal")), wal);
        }
        // With exactly one error in the log, the four checks below must all match parts of the
        // same message.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "Preferences " + path_ + " are damaged"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "kept as " + (dir_ / aside).string()), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "new store starts at " + path_), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, "with its -wal, -shm files"), c.companions ? 1 : 0);

        store.SetString("new", "value");
        store.Close();
        // The store that replaced the damaged one has to be a working file of its own, not just an
        // empty state in memory.
        PreferenceStore reopened;
        EXPECT_TRUE(reopened.Open(path_));
        EXPECT_EQ(reopened.GetString("new"), "value");
        reopened.Close();
        for (const std::string& name : kept)
            EXPECT_TRUE(fs::exists(dir_ / name)) << name;
        kept = FilesStartingWith(dir_, "prefs.sqlite3.corrupt-");
    }
    // The file of the first case sorts first and still has its bytes after two more files were
    // moved aside.
    EXPECT_EQ(ReadBytes(dir_ / kept.front()), truncated);
}

TEST_F(PreferenceStoreTest, ADamagedFileThatCannotBeMovedIsLeftAsItIs) {
    const std::string garbage(4096, '\x5a');
    fs::create_directories(dir_ / "locked");
    const std::string path = (dir_ / "locked" / "prefs.sqlite3").string();
    WriteBytes(path, garbage);
    // With the folder immutable its entries cannot be renamed or added, so moving the file aside
    // fails. The damaged file has to be written before this.
    Immutable immutable(dir_ / "locked");
    if (!immutable.IsSet()) GTEST_SKIP() << "cannot make a folder immutable here";

    LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(path));
    EXPECT_FALSE(store.IsPersistent());
    // The message starts with the path and the damage and names the failed move after it, so both
    // causes are given.
    EXPECT_EQ(store.Problem().rfind(path + ": the file is damaged (", 0), 0u) << store.Problem();
    EXPECT_NE(store.Problem().find("cannot be moved aside"), std::string::npos);
    EXPECT_EQ(log.Count(LogLevel::Warning, "progress will not be saved: " + path + ": "), 1);
    store.SetInt("score", 5);
    EXPECT_EQ(store.GetInt("score"), 5);
    EXPECT_EQ(ReadBytes(path), garbage);
    // An empty prefix lists the whole folder: no journal, copy or new store may have appeared
    // beside the file.
    EXPECT_EQ(FilesStartingWith(dir_ / "locked", ""), std::vector<std::string>{"prefs.sqlite3"});
}

// Open returns false here although it reads the stored values: the result is about saving. Changes
// are made on top of those values in memory and are lost with the store.
TEST_F(PreferenceStoreTest, ReadOnlyFileIsReadButNotWritten) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        store.SetInt("coins", 40);
        store.SetString("skin", "blue");
    }
    const std::string before = ReadBytes(path_);
    // Set only after the first store is gone, because that store could no longer write to the file
    // while closing.
    Immutable immutable(path_);
    if (!immutable.IsSet()) GTEST_SKIP() << "cannot make a file immutable here";

    LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(path_));
    EXPECT_EQ(log.Count(LogLevel::Warning, "read-only"), 1);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.Problem(), path_ + ": the file is read-only");
    EXPECT_EQ(store.GetInt("coins"), 40);  // what was stored stays visible
    EXPECT_EQ(store.GetString("skin"), "blue");
    store.SetInt("coins", 41);
    EXPECT_EQ(store.GetInt("coins"), 41);
    store.Close();
    EXPECT_EQ(ReadBytes(path_), before);
}

// A failed write does not switch the store to memory for good. It keeps the value, reports the
// problem once, and the next write that succeeds makes the store persistent again.
TEST_F(PreferenceStoreTest, FailedWriteIsLoggedOnceAndKeptInMemory) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    store.SetInt("saved", 1);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.Problem(), "");

    // Another connection holds the write lock, so the store's writes fail with "locked".
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock now; a plain BEGIN would wait for the first write and leave
    // the store free to commit.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store.SetInt("lost", 2);
        store.SetString("lost too", "x");
        EXPECT_EQ(store.GetInt("lost"), 2);
        EXPECT_EQ(store.GetString("lost too"), "x");
        // Two writes failed but only the first is logged. The closing quote in 'lost' below shows
        // which one, as the second key would read 'lost too'.
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(path_));
        EXPECT_TRUE(log.Contains("'lost'"));
        EXPECT_TRUE(log.Contains("locked"));
        EXPECT_FALSE(store.IsPersistent());
        EXPECT_EQ(store.Problem(), path_ + ": database is locked");
    }
    // Ends the other transaction and with it the lock; nothing was changed in it.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.SetInt("later", 3);  // the file works again
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(store.Problem(), "");
    store.Close();
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(path_));
    EXPECT_EQ(reopened.GetInt("saved"), 1);
    EXPECT_EQ(reopened.GetInt("later"), 3);
    // Values that failed to save are not written again when the file recovers: only "later" got
    // there, and "lost" lived in the first store's memory.
    EXPECT_FALSE(reopened.HasKey("lost"));
}

TEST_F(PreferenceStoreTest, DirectoriesAreFoundAndCreated) {
    {
        // Points the data folder into the test's directory, so the folders made by
        // DefaultDirectory are removed by TearDown and do not end up among the user's own data.
        ScopedEnv dataHome("XDG_DATA_HOME", dir_.string());
        const std::string dir = PreferenceStore::DefaultDirectory("BlobRoadTests", "Prefs");
        EXPECT_EQ(dir, (dir_ / "BlobRoadTests" / "Prefs").string());
        EXPECT_TRUE(fs::is_directory(dir));
    }
    const fs::path nested = dir_ / "a" / "b";
    // Neither a nor b exists yet: PathIn makes the whole chain of folders, but only names the file
    // in it.
    EXPECT_EQ(PreferenceStore::PathIn(nested.string()), (nested / "prefs.sqlite3").string());
    EXPECT_TRUE(fs::is_directory(nested));
    // A slash at the end gives the same path, and a folder that exists already is accepted.
    EXPECT_EQ(PreferenceStore::PathIn(nested.string() + "/"), (nested / "prefs.sqlite3").string());

    WriteBytes(dir_ / "file", "x");
    LogCapture log;
    // A folder that cannot be made is said once, by the store that cannot open its file.
    PreferenceStore store;
    // PathIn returns the path even though a regular file stands where the folder should be; the
    // failure shows when Open tries to use it.
    EXPECT_FALSE(store.Open(PreferenceStore::PathIn((dir_ / "file" / "sub").string())));
    // Counted over all log levels, so a second message from PathIn would be noticed whatever its
    // level.
    EXPECT_EQ(log.Count("file/sub"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Not a directory"), 1);
    EXPECT_THROW(PreferenceStore::PathIn(""), std::invalid_argument);
}

}  // namespace
