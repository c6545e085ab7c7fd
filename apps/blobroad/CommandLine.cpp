/*
 * Turns the argument list into one CommandLine, or gives up at the first bad argument with a
 * message for the user. The walk goes through the arguments once; an option that needs a value
 * takes the next argument through a shared lambda, and small parsers turn the text into numbers
 * before the range is checked. Values go straight into the result or the engine options inside it,
 * so a failure drops the half-filled result as a whole. Rules that tie two options together wait
 * until the walk is over, which leaves the order of options free.
 */
#include "apps/blobroad/CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>

namespace blobroad {
namespace {

// The ranges a value must fall in: past them a float turns infinite or zero, a surface or font
// atlas cannot be made, or a run outlasts any use.
constexpr double kMaxSeconds = 1e6;
constexpr int64_t kMaxFrames = 60'000'000;  // a million seconds of 1/60 s frames
constexpr int kMaxPlays = 10'000;
constexpr int kMaxLevel = 1'000'000'000;  // a success moves on by one: no overflow
constexpr double kMinDpi = 10, kMaxDpi = 2000;
constexpr int kMinSide = 16, kMaxSide = 16384;  // pixels

// The whole string must be the number: "1.5s" stops from_chars before the end and fails, and so
// does an empty string. from_chars also reads "inf" and "nan", so the finite test is what keeps
// them out. It ignores the locale, so the decimal sign is a point everywhere.
bool ParseDouble(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// A number too big for Int fails through ec instead of wrapping. With an unsigned Int a minus sign
// fails too. "12x" returns false but has already written 12 to `out`, so callers must not use
// `out` after a failure.
template <class Int>
bool ParseInt(const std::string& s, Int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

// Splits at the first x: "540x960" gives "540" and "960", while "540x960x2" leaves "960x2" as the
// height, which ParseInt refuses. The npos test must come first, since npos + 1 wraps to 0 and the
// second substr would then take the whole string.
bool ParseSize(const std::string& s, int& w, int& h) {
    const auto x = s.find('x');
    auto side = [](int v) { return v >= kMinSide && v <= kMaxSide; };
    return x != std::string::npos && ParseInt(s.substr(0, x), w) && ParseInt(s.substr(x + 1), h) &&
           side(w) && side(h);
}

bool ParseSeconds(const std::string& s, double& out) {
    return ParseDouble(s, out) && out >= 0 && out <= kMaxSeconds;
}

// ", not 'VALUE'" for a message about a value that was given.
std::string Not(const std::string& value) {
    // `value` is empty when the option came without one, and the message then ends after saying
    // what is needed.
    return value.empty() ? "" : ", not '" + value + "'";
}

}  // namespace

// The limits and defaults in this text are typed by hand, so a change to the constants above must
// be made here and in the error messages as well.
const char* UsageText() {
    return "Usage: blobroad [options]\n"
           "  --headless             no window; frames advance 1/60 s each\n"
           "  --seconds S            stop after S seconds of real time\n"
           "  --frames N             stop after N frames\n"
           "  --input FILE           replay a pointer script\n"
           "  --trace FILE|-         write the event trace as JSON lines\n"
           "  --data-dir DIR         where the preference store lives\n"
           "  --audio-out FILE.wav   write the run's sound (16-bit stereo, 48 kHz) in step with\n"
           "                         the frames, instead of playing it\n"
           "  --language NAME        device language (English, Japanese, Korean, ...)\n"
           "  --size WxH             window / screen size in pixels, 16 to 16384 a side\n"
           "                         (default 540x960)\n"
           "  --dpi N                screen dots per inch (10 to 2000)\n"
           "  --seed N               random seed (default: from the system; the trace's start\n"
           "                         event records it)\n"
           "  --autoplay [--plays N] the built-in player plays N plays (default 1), then quits\n"
           "  --screenshot FILE@S    write a PNG of the frame at S seconds of real time "
           "(repeatable)\n"
           "  --level N              play from level N (1 up, cyclic over the level files); the\n"
           "                         run saves no progress: the stored level and best score stay\n"
           "  --record FILE          write the run's pointer input as a pointer script that\n"
           "                         replays it headless (its header gives the command); a\n"
           "                         recorded window run advances 1/60 s a frame\n"
           "  --watch-levels         rebuild a level when its file changes (on the home screen\n"
           "                         at once, else at the next return home); a broken edit keeps\n"
           "                         the last good level and its errors show in a corner\n"
           "  --check-levels         check every level file, report each, exit 1 if any is "
           "broken\n"
           "  --check-levels --play  also play each level headless with the built-in player;\n"
           "                         exit 1 if it cannot win one (--seed N: default 1)\n"
           "  --levels-dir DIR       the level files (default: content/levels found upwards "
           "from\n"
           "                         the working directory, then from the executable)\n"
           "  --help                 this text\n";
}

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string* error) {
    CommandLine cl;
    // Returning nullopt lets each error be a single `return fail(...)`. `error` is written without
    // a null test, so the caller must pass a real string.
    auto fail = [&](const std::string& message) {
        *error = message;
        return std::nullopt;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& opt = args[i];
        // Takes the next argument and moves `i` past it, so the walk does not read it again as an
        // option. A next argument that starts with "--" counts as a missing value: "--input
        // --headless" is an error, not a file called "--headless". A single dash gets through,
        // which "--trace -" needs, and "--frames -5" reaches its range check.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // Help does not end the walk, so a bad option after it still makes the parse fail.
        if (opt == "--help" || opt == "-h") {
            cl.help = true;
        } else if (opt == "--headless") {
            cl.app.headless = true;
        } else if (opt == "--autoplay") {
            cl.autoplay = true;
        } else if (opt == "--seconds") {
            double seconds = 0;
            if (!value(v) || !ParseSeconds(v, seconds))
                return fail("--seconds needs a number of seconds from 0 to 1000000" + Not(v));
            cl.app.seconds = seconds;
        } else if (opt == "--frames") {
            if (!value(v) || !ParseInt(v, cl.app.frames) || cl.app.frames < 0 ||
                cl.app.frames > kMaxFrames)
                return fail("--frames needs a whole number of frames from 0 to 60000000" + Not(v));
        } else if (opt == "--plays") {
            // Since 1 is the least number accepted, the default of -1 still means "not given" in
            // the check after the loop.
            if (!value(v) || !ParseInt(v, cl.plays) || cl.plays < 1 || cl.plays > kMaxPlays)
                return fail("--plays needs a whole number of plays from 1 to 10000" + Not(v));
        } else if (opt == "--seed") {
            uint64_t seed = 0;
            // Parsing as unsigned refuses "-1", and 18446744073709551616, one past the largest
            // seed, fails as out of range.
            if (!value(v) || !ParseInt(v, seed))
                return fail("--seed needs a whole number from 0 to " +
                            std::to_string(std::numeric_limits<uint64_t>::max()) + Not(v));
            cl.app.seed = seed;
        } else if (opt == "--dpi") {
            double dpi = 0;
            // The range is tested while the number is still a double, so 1e300 is refused before
            // the narrowing to float.
            if (!value(v) || !ParseDouble(v, dpi) || dpi < kMinDpi || dpi > kMaxDpi)
                return fail("--dpi needs a number of dots per inch from 10 to 2000" + Not(v));
            cl.app.dpi = static_cast<float>(dpi);
        } else if (opt == "--size") {
            if (!value(v) || !ParseSize(v, cl.app.width, cl.app.height))
                return fail(
                    "--size needs WIDTHxHEIGHT in pixels, each from 16 to 16384, such as 540x960" +
                    Not(v));
        } else if (opt == "--language") {
            if (!value(v)) return fail("--language needs a language name, such as English");
            // An unknown name leaves the field without a value, which the next line turns into an
            // error.
            cl.app.language = engine::SystemLanguageFromName(v);
            if (!cl.app.language) return fail("--language: unknown language '" + v + "'");
        } else if (opt == "--input") {
            if (!value(cl.app.inputPath)) return fail("--input needs a pointer script file");
            std::error_code ec;
            // Only a folder is refused here. With an error_code the test does not throw, and a
            // path that does not exist gives false and passes.
            if (std::filesystem::is_directory(cl.app.inputPath, ec))
                return fail("--input needs a pointer script file, not the folder '" +
                            cl.app.inputPath + "'");
        } else if (opt == "--trace") {
            if (!value(cl.app.tracePath))
                return fail("--trace needs a file, or - for standard output");
        } else if (opt == "--audio-out") {
            if (!value(cl.app.audioOutPath)) return fail("--audio-out needs a WAV file to write");
            std::error_code ec;
            // The file need not exist yet, as the run is to write it; only an existing folder is
            // turned away.
            if (std::filesystem::is_directory(cl.app.audioOutPath, ec))
                return fail("--audio-out needs a WAV file to write, not the folder '" +
                            cl.app.audioOutPath + "'");
        } else if (opt == "--check-levels") {
            cl.checkLevels = true;
        } else if (opt == "--play") {
            cl.play = true;
        } else if (opt == "--watch-levels") {
            cl.watchLevels = true;
        } else if (opt == "--level") {
            // 0 is refused because the field uses it for "no level chosen".
            if (!value(v) || !ParseInt(v, cl.level) || cl.level < 1 || cl.level > kMaxLevel)
                return fail("--level needs a whole level number from 1 to 1000000000" + Not(v));
        } else if (opt == "--record") {
            if (!value(cl.app.recordPath))
                return fail("--record needs a pointer script file to write");
            std::error_code ec;
            if (std::filesystem::is_directory(cl.app.recordPath, ec))
                return fail("--record needs a pointer script file to write, not the folder '" +
                            cl.app.recordPath + "'");
        } else if (opt == "--levels-dir") {
            if (!value(cl.levelsDir)) return fail("--levels-dir needs a folder");
        } else if (opt == "--data-dir") {
            if (!value(cl.app.dataDir)) return fail("--data-dir needs a folder");
        } else if (opt == "--screenshot") {
            const auto at = value(v) ? v.rfind('@') : std::string::npos;
            engine::ScreenshotRequest shot;
            if (at == std::string::npos || at == 0 || !ParseSeconds(v.substr(at + 1), shot.seconds))
                return fail(
                    "--screenshot needs FILE@SECONDS, SECONDS from 0 to 1000000, such as "
                    "home.png@2.5" +
                    Not(v));
            shot.path = v.substr(0, at);
            // Adds to the list, so each use of the option asks for one more picture; for the
            // options with a single value the last use wins.
            cl.app.screenshots.push_back(shot);
        } else {
            return fail("unknown option '" + opt + "'");
        }
    }
    // Checked after the loop so that "--plays 3 --autoplay" is as good as the other order.
    if (cl.plays > 0 && !cl.autoplay) return fail("--plays only goes with --autoplay");
    if (cl.play && !cl.checkLevels) return fail("--play only goes with --check-levels");
    return cl;
}

}  // namespace blobroad
