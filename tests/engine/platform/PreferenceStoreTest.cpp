#include "engine/platform/PreferenceStore.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <linux/fs.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include "tests/support/ScopedEnv.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

using testsupport::ScopedEnv;

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each test gets its own directory, removed afterwards.
class PreferenceStoreTest : public ::testing::Test {
protected:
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
    const std::string tricky = "it's \"quoted\"'); DROP TABLE prefs; -- 日本語 ✓";
    const std::string withNul("a\0b", 3);
    {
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
    store.Close();
    PreferenceStore cleared;
    ASSERT_TRUE(cleared.Open(path_));
    EXPECT_FALSE(cleared.HasKey("level"));
    EXPECT_FALSE(cleared.HasKey("name"));
}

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
    EXPECT_THROW(store.SetFloat("f", std::nanf("")), std::invalid_argument);
    EXPECT_EQ(store.GetFloat("f"), 2.5f);
}

TEST_F(PreferenceStoreTest, WrittenFiresOncePerAppliedChange) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    std::vector<std::string> keys;
    store.Written.Add([&](std::string_view key) { keys.emplace_back(key); });

    store.SetInt("a", 1);
    store.SetFloat("b", 1);
    store.SetString("c", "x");
    store.SetInt("a", 1);  // same value: still a write
    store.DeleteKey("b");
    store.DeleteKey("never");  // nothing to delete: no write
    store.DeleteAll();
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c", "a", "b", ""}));
}

TEST_F(PreferenceStoreTest, UnusableLocationIsReportedAndStoreWorksInMemory) {
    WriteBytes(dir_ / "file", "a regular file");
    fs::create_directories(dir_ / "a-directory");
    const std::string paths[] = {
        (dir_ / "file" / "prefs.sqlite3").string(),     // parent is a regular file
        (dir_ / "missing" / "prefs.sqlite3").string(),  // parent does not exist
        (dir_ / "a-directory").string(),                // the path is a directory
        "/proc/blobroad-prefs/prefs.sqlite3",           // nothing may be created there
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        PreferenceStore store;
        EXPECT_FALSE(store.Open(path));
        EXPECT_FALSE(store.IsPersistent());
        ASSERT_EQ(log.Count(LogLevel::Error, path), 1);
        EXPECT_TRUE(log.Contains("unable to open"));  // sqlite's reason

        store.SetInt("score", 5);
        EXPECT_EQ(store.GetInt("score"), 5);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);  // in-memory writes are not failures
    }
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(PreferenceStoreTest, DamagedFileIsNeverRewritten) {
    // A real store whose table pages are then overwritten, and a file that is no database.
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        for (int i = 0; i < 200; ++i)
            store.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    std::string damaged = ReadBytes(path_);
    ASSERT_GT(damaged.size(), 3 * 4096u);
    for (std::size_t i = 4096; i < damaged.size(); ++i)
        damaged[i] = char(i * 31);
    std::string garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char(i * 7 + 3);

    for (const std::string& bytes : {damaged, garbage}) {
        WriteBytes(path_, bytes);
        LogCapture log;
        PreferenceStore store;
        EXPECT_FALSE(store.Open(path_));
        EXPECT_EQ(log.Count(LogLevel::Error, path_), 1);
        store.SetInt("key1", 1);
        store.SetString("new", "value");
        store.DeleteKey("key1");
        store.DeleteAll();
        store.Close();
        EXPECT_EQ(ReadBytes(path_), bytes);
    }
}

// Sets the file's immutable attribute, which even root cannot write through; cleared on exit.
class ImmutableFile {
public:
    explicit ImmutableFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY)) {
        int flags = 0;
        if (fd_ >= 0 && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            set_ = ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~ImmutableFile() {
        int flags = 0;
        if (set_ && ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (fd_ >= 0) close(fd_);
    }
    bool IsSet() const { return set_; }

private:
    int fd_;
    bool set_ = false;
};

TEST_F(PreferenceStoreTest, ReadOnlyFileIsReadButNotWritten) {
    {
        PreferenceStore store;
        ASSERT_TRUE(store.Open(path_));
        store.SetInt("coins", 40);
        store.SetString("skin", "blue");
    }
    const std::string before = ReadBytes(path_);
    ImmutableFile immutable(path_);
    if (!immutable.IsSet()) GTEST_SKIP() << "cannot make a file immutable here";

    LogCapture log;
    PreferenceStore store;
    EXPECT_FALSE(store.Open(path_));
    EXPECT_EQ(log.Count(LogLevel::Error, "read-only"), 1);
    EXPECT_EQ(store.GetInt("coins"), 40);  // what was stored stays visible
    EXPECT_EQ(store.GetString("skin"), "blue");
    store.SetInt("coins", 41);
    EXPECT_EQ(store.GetInt("coins"), 41);
    store.Close();
    EXPECT_EQ(ReadBytes(path_), before);
}

TEST_F(PreferenceStoreTest, FailedWriteIsLoggedOnceAndKeptInMemory) {
    PreferenceStore store;
    ASSERT_TRUE(store.Open(path_));
    store.SetInt("saved", 1);

    // Another connection holds the write lock, so the store's writes fail with "locked".
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        store.SetInt("lost", 2);
        store.SetString("lost too", "x");
        EXPECT_EQ(store.GetInt("lost"), 2);
        EXPECT_EQ(store.GetString("lost too"), "x");
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(path_));
        EXPECT_TRUE(log.Contains("'lost'"));
        EXPECT_TRUE(log.Contains("locked"));
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    store.SetInt("later", 3);  // the file works again
    store.Close();
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(path_));
    EXPECT_EQ(reopened.GetInt("saved"), 1);
    EXPECT_EQ(reopened.GetInt("later"), 3);
    EXPECT_FALSE(reopened.HasKey("lost"));
}

TEST_F(PreferenceStoreTest, DirectoriesAreFoundAndCreated) {
    {
        ScopedEnv dataHome("XDG_DATA_HOME", dir_.string());
        const std::string dir = PreferenceStore::DefaultDirectory("BlobRoadTests", "Prefs");
        EXPECT_EQ(dir, (dir_ / "BlobRoadTests" / "Prefs").string());
        EXPECT_TRUE(fs::is_directory(dir));
    }
    const fs::path nested = dir_ / "a" / "b";
    EXPECT_EQ(PreferenceStore::PathIn(nested.string()), (nested / "prefs.sqlite3").string());
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_EQ(PreferenceStore::PathIn(nested.string() + "/"), (nested / "prefs.sqlite3").string());

    WriteBytes(dir_ / "file", "x");
    LogCapture log;
    PreferenceStore::PathIn((dir_ / "file" / "sub").string());
    EXPECT_EQ(log.Count(LogLevel::Error, "file/sub"), 1);
    EXPECT_THROW(PreferenceStore::PathIn(""), std::invalid_argument);
}

}  // namespace
