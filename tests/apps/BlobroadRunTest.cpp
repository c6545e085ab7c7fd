// Runs of the blobroad executable as a newcomer meets them: the seed of a fresh install, content
// that is missing or elsewhere, output that cannot be written, and no display.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/BlobroadRunFixture.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using Result = testsupport::CommandResult;
using Trace = std::vector<nlohmann::json>;

class BlobroadRunTest : public testsupport::BlobroadRunFixture {
protected:
    // The player tag is given 0.1 s into the first launch; 20 frames store it.
    struct Launch {
        std::string tag;
        nlohmann::json seed;  // as the start event names it
    };
    Launch FreshLaunch(const std::string& name, const std::string& seedArgs = "") {
        const fs::path data = dir / name;
        const fs::path trace = dir / (name + ".jsonl");
        const Result r = RunWith("", "--headless --frames 20 --data-dir '" + data.string() +
                                         "' --trace '" + trace.string() + "' " + seedArgs);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        Launch launch;
        launch.tag = StoredRecord(data).value("tagId", "");
        for (const auto& line : ReadTrace(trace))
            if (line["ev"] == "start") launch.seed = line["seed"];
        return launch;
    }

    static int Count(const Trace& trace, const std::string& ev, const std::string& text = "") {
        return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const auto& l) {
            return l["ev"] == ev && (text.empty() || l.dump().find(text) != std::string::npos);
        }));
    }

    // A copy of the executable in a folder with no content/ above it: an install out of the tree.
    fs::path CopiedExe() {
        fs::create_directories(dir / "bin");
        fs::copy_file(BLOBROAD_EXE, dir / "bin" / "blobroad");
        fs::permissions(dir / "bin" / "blobroad", fs::perms::owner_exec, fs::perm_options::add);
        return dir / "bin" / "blobroad";
    }
    fs::path CopiedLevels() {
        fs::create_directories(dir / "mine" / "levels");
        for (const auto& e :
             fs::directory_iterator(fs::path(BLOBROAD_SOURCE_DIR) / "content/levels"))
            fs::copy_file(e.path(), dir / "mine" / "levels" / e.path().filename());
        return dir / "mine" / "levels";
    }
};

TEST_F(BlobroadRunTest, WithoutASeedEachInstallGetsItsOwnTagAndTheStartEventNamesTheSeed) {
    std::set<std::string> tags;
    std::set<std::string> seeds;
    std::vector<Launch> launches;
    for (int i = 0; i < 4; ++i) {
        launches.push_back(FreshLaunch("install" + std::to_string(i)));
        ASSERT_EQ(launches.back().tag.rfind("Player", 0), 0u) << launches.back().tag;
        ASSERT_TRUE(launches.back().seed.is_number_unsigned()) << launches.back().seed;
        tags.insert(launches.back().tag);
        seeds.insert(launches.back().seed.dump());
    }
    // Five digits from four 64-bit seeds: all four alike would be a one in 10^13 chance.
    EXPECT_GE(tags.size(), 2u);
    EXPECT_EQ(seeds.size(), 4u);

    // The seed named is the one used: given back, it gives the same tag; and so does a seed
    // given twice.
    const Launch again = FreshLaunch("again", "--seed " + launches[0].seed.dump());
    EXPECT_EQ(again.tag, launches[0].tag);
    EXPECT_EQ(again.seed, launches[0].seed);
    EXPECT_EQ(FreshLaunch("seven", "--seed 7").tag, FreshLaunch("seven-again", "--seed 7").tag);
}

// The user's data folder is named once: XDG_DATA_HOME/BlobRoad; a store left in the folder named
// twice, BlobRoad/BlobRoad, moves up with what it holds.
TEST_F(BlobroadRunTest, TheDefaultDataFolderIsNamedOnceAndAnOldStoreMovesThere) {
    const fs::path home = dir / "share";
    const std::string env = "env XDG_DATA_HOME='" + home.string() + "' HOME='" + dir.string() + "'";
    const Result first = RunWith(env, "--headless --frames 20 --seed 1");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_TRUE(fs::is_regular_file(home / "BlobRoad" / "prefs.sqlite3")) << first.output;
    EXPECT_FALSE(fs::exists(home / "BlobRoad" / "BlobRoad"));
    const std::string tag = StoredRecord(home / "BlobRoad").value("tagId", "");
    ASSERT_FALSE(tag.empty());

    // An install from before: its store one folder down, under a tag of its own.
    fs::remove_all(home);
    {
        engine::PreferenceStore old;
        old.Open(engine::PreferenceStore::PathIn((home / "BlobRoad" / "BlobRoad").string()));
        old.SetString("com.blobroad.game.user", R"({"tagId": "Player12345", "topLevel": 3})");
    }
    const Result again = RunWith(env, "--headless --frames 20 --seed 1");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_FALSE(fs::exists(home / "BlobRoad" / "BlobRoad")) << again.output;
    EXPECT_EQ(StoredRecord(home / "BlobRoad").value("tagId", ""), "Player12345");
    EXPECT_EQ(StoredRecord(home / "BlobRoad").value("topLevel", 0), 3);
}

TEST_F(BlobroadRunTest, WithoutLevelFilesARunStopsAtStartAndSaysWhereItLookedAndWhatToDo) {
    const fs::path exe = CopiedExe();
    fs::create_directories(dir / "work");
    fs::create_directories(dir / "nothing");
    const fs::path broken = dir / "broken";
    fs::create_directories(broken);
    Write("broken/level1.json", "{ not json");
    struct Case {
        std::string args;
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"",
         {"no content/levels folder in " + (dir / "work").string() + " or " +
              (dir / "bin").string() + " or any folder above them",
          "use --levels-dir DIR"}},
        {"--levels-dir '" + (dir / "nothing").string() + "'",
         {"no level files (*.json) in " + (dir / "nothing").string(), "use --levels-dir DIR"}},
        {"--levels-dir '" + broken.string() + "'",
         {"level1.json", "none of the 1 level files in " + broken.string() + " can be read"}},
    };
    for (const Case& c : cases) {
        // A windowed run and a headless one alike, both stopped at start (the run's own limit
        // would end one that started).
        for (const std::string mode : {"", "--headless "}) {
            const Result r = RunWith("cd '" + (dir / "work").string() + "' && timeout 60",
                                     mode + "--seconds 5 --data-dir data " + c.args, exe.string());
            EXPECT_EQ(r.exitCode, 1) << mode << c.args << "\n" << r.output;
            for (const std::string& m : c.mentions)
                EXPECT_NE(r.output.find(m), std::string::npos) << mode << c.args << "\n"
                                                               << r.output;
        }
    }
}

TEST_F(BlobroadRunTest, ACustomLevelsFolderKeepsTheTextsAndAMissingTextDocumentIsSaidOnce) {
    const fs::path levels = CopiedLevels();
    const fs::path exe = CopiedExe();
    struct Case {
        std::string exe;  // from the source tree, or a copy outside it
        int warnings;     // about the localization document
    };
    for (const Case& c : {Case{BLOBROAD_EXE, 0}, Case{exe.string(), 1}}) {
        SCOPED_TRACE(c.exe);
        const fs::path trace = dir / "trace.jsonl";
        // Long enough to show the home prompt and the level label.
        const Result r = RunWith("cd '" + dir.string() + "' &&",
                                 "--headless --seconds 3 --data-dir data --levels-dir '" +
                                     levels.string() + "' --trace '" + trace.string() + "'",
                                 c.exe);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const Trace lines = ReadTrace(trace);
        EXPECT_EQ(Count(lines, "log", "the screens show their text keys"), c.warnings) << r.output;
        EXPECT_EQ(Count(lines, "log", "localization"), c.warnings) << r.output;
        EXPECT_EQ(Count(lines, "log", "\"level\":\"error\""), 0) << r.output;
    }
}

// Each requested screenshot is written, or the run fails naming the file and the reason.
TEST_F(BlobroadRunTest, AScreenshotThatIsNotWrittenFailsTheRun) {
    struct Case {
        std::string shot;
        std::string mentions;
    };
    const Case cases[] = {
        {"/nonexistent/dir/a.png@1",
         "Screenshot /nonexistent/dir/a.png failed: cannot write '/nonexistent/dir/a.png': No "
         "such file or directory"},
        {(dir / "late.png").string() + "@2",
         "Screenshot " + (dir / "late.png").string() + " was not taken: the run ended at 1.200 s"},
    };
    for (const Case& c : cases) {
        const Result r = Run("--headless --seconds 1.2 --screenshot '" + c.shot + "'");
        if (r.output.find("need an OpenGL surface") != std::string::npos)
            GTEST_SKIP() << "no offscreen OpenGL here";
        EXPECT_EQ(r.exitCode, 1) << c.shot << "\n" << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.shot << "\n" << r.output;
    }
    const Result ok =
        Run("--headless --seconds 1.2 --screenshot '" + (dir / "ok.png").string() + "@1'");
    EXPECT_EQ(ok.exitCode, 0) << ok.output;
    EXPECT_TRUE(fs::exists(dir / "ok.png"));
}

// The first drawn frame is traced once with the milliseconds since the program started; a run
// that draws nothing has no first frame to report.
TEST_F(BlobroadRunTest, TheFirstDrawnFrameIsTracedOnceWithTheTimeSinceStart) {
    const fs::path trace = dir / "drawn.jsonl";
    const Result r = Run("--headless --frames 3 --trace '" + trace.string() + "' --screenshot '" +
                         (dir / "first.png").string() + "@0'");
    if (r.output.find("need an OpenGL surface") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL here";
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Trace lines = ReadTrace(trace);
    ASSERT_EQ(Count(lines, "firstFrame"), 1) << r.output;
    for (const auto& line : lines)
        if (line["ev"] == "firstFrame") {
            EXPECT_EQ(line["frame"], 1);
            EXPECT_GT(line["ms"].get<double>(), 0.0);
        }

    const fs::path undrawn = dir / "undrawn.jsonl";
    ASSERT_EQ(Run("--headless --frames 3 --trace '" + undrawn.string() + "'").exitCode, 0);
    EXPECT_EQ(Count(ReadTrace(undrawn), "firstFrame"), 0);
}

// With no display, a run asked for a window says so once and runs headless: the built-in player's
// play when nothing else would end it, or the run's own limit. SDL's offscreen driver (which SDL
// picks by itself when there is no display) and its dummy driver show no window either.
TEST_F(BlobroadRunTest, WithNoDisplayARunSaysSoOnceAndRunsHeadlessToAnEnd) {
    const std::string message =
        "blobroad: no display: running headless (use --headless to choose this yourself)";
    const fs::path tap = Write("tap.txt", "2.6 down 0.5 0.5\n2.65 up\n");
    struct Case {
        std::string env, args;
        int exitCode;
        std::vector<std::string> modes;  // the mode changes traced; empty: no run
        std::string mentions;
    };
    const std::string noDisplay = "env -u DISPLAY -u WAYLAND_DISPLAY";
    const Case cases[] = {
        {noDisplay + " -u SDL_VIDEODRIVER",
         "",
         0,
         {"Title", "Home", "Play", "EndSuccess", "Home"},
         message},
        {noDisplay + " SDL_VIDEODRIVER=offscreen",
         "",
         0,
         {"Title", "Home", "Play", "EndSuccess", "Home"},
         message},
        {noDisplay + " SDL_VIDEODRIVER=dummy",
         "",
         0,
         {"Title", "Home", "Play", "EndSuccess", "Home"},
         message},
        {"env DISPLAY=:0 SDL_VIDEODRIVER=dummy", "--seconds 2", 0, {"Title", "Home"}, message},
        {noDisplay + " SDL_VIDEODRIVER=offscreen",
         "--input '" + tap.string() + "' --frames 200",
         0,
         {"Title", "Home", "Play"},
         message},
        {noDisplay,
         "--input '" + tap.string() + "'",
         2,
         {},
         "no display, and a headless replay of " + tap.string() +
             " would never end: add --seconds S or --frames N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env + " " + c.args);
        const fs::path trace = dir / "trace.jsonl";
        fs::remove(trace);
        fs::remove_all(dir / "data");
        // The timeout only stops a run that would otherwise never end.
        const Result r =
            RunWith(c.env + " timeout 100", "--seed 1 --data-dir '" + (dir / "data").string() +
                                                "' --trace '" + trace.string() + "' " + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("no display"), r.output.rfind("no display")) << "said once";
        if (c.modes.empty()) continue;
        std::vector<std::string> modes;
        bool headless = false;
        for (const auto& line : ReadTrace(trace)) {
            if (line["ev"] == "mode") modes.push_back(line["to"]);
            if (line["ev"] == "start") headless = line["headless"];
        }
        EXPECT_EQ(modes, c.modes);
        EXPECT_TRUE(headless);
    }
}

}  // namespace
