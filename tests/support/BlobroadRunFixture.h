// BlobroadRunFixture: runs the built blobroad executable as a person or CI would, each test in a
// fresh temporary folder of its own, and reads what the runs leave there: the trace and the stored
// user record.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/PreferenceStore.h"
#include "tests/support/RunCommand.h"

namespace testsupport {

class BlobroadRunFixture : public ::testing::Test {
protected:
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("blobroad-run-" + std::to_string(::getpid()) + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// `blobroad ARGS` with its data in dir/data and seed 1 (a --seed in `args` wins), standard
    /// output and error together.
    CommandResult Run(const std::string& args) {
        return RunCommand(std::string(BLOBROAD_EXE) + " --seed 1 --data-dir '" +
                          (dir / "data").string() + "' " + args + " 2>&1");
    }
    /// `ENV blobroad ARGS` as given (no data folder or seed added), output and error together;
    /// `env` is a prefix such as "cd DIR && env -u DISPLAY".
    static CommandResult RunWith(const std::string& env, const std::string& args,
                                 const std::string& exe = BLOBROAD_EXE) {
        return RunCommand(env + " '" + exe + "' " + args + " 2>&1");
    }

    static std::vector<nlohmann::json> ReadTrace(const std::filesystem::path& path) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return dir / name;
    }

    /// The user record stored in `dataDir`'s preference store ({} when there is none).
    static nlohmann::json StoredRecord(const std::filesystem::path& dataDir) {
        engine::PreferenceStore store;
        store.Open(engine::PreferenceStore::PathIn(dataDir.string()));
        return nlohmann::json::parse(store.GetString("com.blobroad.game.user", "{}"));
    }
};

}  // namespace testsupport
