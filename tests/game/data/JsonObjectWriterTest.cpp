// The object writer's text is byte for byte what the JSON library writes for the same object
// (stored records are compared as text), however the writer is reused.
#include "game/data/JsonObjectWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using game::JsonObjectWriter;
using Json = nlohmann::ordered_json;

// An indent of -1 gives compact text on one line, and ensure_ascii off leaves valid UTF-8 as it
// is. The replace handler puts U+FFFD where bytes are not valid UTF-8; the library's default
// handler would throw instead, and the broken strings below could not be compared.
std::string LibraryText(const Json& json) {
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Each string gets a writer of its own, so a mismatch with Expected comes from that string and not
// from text left by an earlier one.
std::string Written(const std::string& s) {
    JsonObjectWriter w;
    w.Set("s", s);
    return w.Dump();
}

std::string Expected(const std::string& s) {
    Json json = Json::object();
    json["s"] = s;
    return LibraryText(json);
}

TEST(JsonObjectWriterTest, StringsAreEscapedAndRepairedAsTheLibraryDoes) {
    // The string of control characters is given its length, 11, because it begins with a NUL that
    // would otherwise end it at once.
    const std::vector<std::string> cases = {
        "",
        "plain",
        "quote \" backslash \\ slash /",
        std::string("\0\x01\x08\x09\x0a\x0b\x0c\x0d\x1f\x20\x7f", 11),
        "日本語 ✓ 😀 ÿ",
        "\xc3",                  // cut short
        "a\xe6\x97",             // cut short after a letter
        "\xc0\x80",              // overlong
        "\xe0\x80\x80",          // overlong
        "\xf0\x80\x80\x80",      // overlong
        "\xed\xa0\x80",          // a surrogate
        "\xf4\x90\x80\x80",      // beyond U+10FFFF
        "\xf5\x80\x80\x80",      // no such lead byte
        "\x80x\xbf",             // lone continuation bytes
        "\xe6\x97x\xe6\x97\xa5"  // a broken sequence, then a whole one
    };
    for (const std::string& s : cases)
        EXPECT_EQ(Written(s), Expected(s)) << testing::PrintToString(s);
}

// Every string of one and two bytes, and a fixed sample of longer byte soup.
TEST(JsonObjectWriterTest, AnyBytesGiveTheLibrarysText) {
    for (int a = 0; a < 256; ++a) {
        // The value -1 stands for "no second byte", so each first byte is tried alone and then
        // with all 256 followers: 256 * 257 = 65792 strings.
        for (int b = -1; b < 256; ++b) {
            std::string s(1, static_cast<char>(a));
            if (b >= 0) s += static_cast<char>(b);
            ASSERT_EQ(Written(s), Expected(s)) << testing::PrintToString(s);
        }
    }
    // The seed is fixed and the standard defines this generator's sequence, so a failing string
    // turns up again on the next run.
    std::mt19937 random(7);
    // These bytes sit at the edges of the UTF-8 ranges: lead bytes such as E0, ED, F0 and F4,
    // which narrow what may follow, and the continuation bytes 8F, 90, 9F and A0 where those
    // limits lie. Evenly random bytes would seldom combine them.
    const char leads[] = {'\x41', '\x7f', '\x80', '\xbf', '\xc2', '\xdf', '\xe0', '\xed',
                          '\xef', '\xf0', '\xf4', '\x9f', '\x90', '\x8f', '\xa0', '\x00'};
    for (int i = 0; i < 20000; ++i) {
        // Lengths run from 3 to 8 bytes, leaving room for sequences that are cut short and
        // followed by others.
        std::string s(3 + random() % 6, ' ');
        for (char& c : s)
            c = random() % 2 ? leads[random() % sizeof leads] : static_cast<char>(random());
        ASSERT_EQ(Written(s), Expected(s)) << testing::PrintToString(s);
    }
}

TEST(JsonObjectWriterTest, NumbersAndTheOtherValuesAreWrittenAsTheLibraryDoes) {
    // NaN and infinity have no JSON number; the library writes null for them, and the writer has
    // to match that too.
    const double doubles[] = {0.0,
                              -0.0,
                              1.0,
                              -1.5,
                              0.1,
                              1234.5625,
                              1e15,
                              1e16,
                              123456789012345678.0,
                              1e-4,
                              1e-5,
                              1.0 / 3,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity()};
    const int ints[] = {
        0, 1, -1, 42, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()};
    JsonObjectWriter w;
    // An ordered_json object keeps its members in insertion order, so both sides must be set in
    // the same order or the texts would differ.
    Json json = Json::object();
    // The counter runs on through both loops, giving d0 to d17 and then i18 to i23, so no name
    // repeats.
    int n = 0;
    for (const double d : doubles) {
        const std::string name = std::string(1, 'd') + std::to_string(n++);
        w.Set(name, d);
        json[name] = d;
    }
    for (const int i : ints) {
        const std::string name = std::string(1, 'i') + std::to_string(n++);
        w.Set(name, i);
        json[name] = i;
    }
    w.Set("t", true);
    json["t"] = true;
    w.Set("f", false);
    json["f"] = false;
    w.SetNull("null");
    json["null"] = nullptr;
    // An empty optional is still written as a member, with the value null, rather than left out.
    w.Set("absent", std::optional<std::string>());
    json["absent"] = nullptr;
    w.Set("present", std::optional<std::string>("x"));
    json["present"] = "x";
    w.Set("strings", std::vector<std::string>{"a", "\"b\"", "\xff"});
    json["strings"] = std::vector<std::string>{"a", "\"b\"", "\xff"};
    w.Set("no strings", std::vector<std::string>{});
    json["no strings"] = Json::array();
    // The name itself needs escaping here, which shows that keys go through the same treatment as
    // values.
    w.Set("key \"quoted\"\n", 1);
    json["key \"quoted\"\n"] = 1;
    EXPECT_EQ(w.Dump(), LibraryText(json));

    // Floats: the shortest text that reads back as the float.
    JsonObjectWriter floats;
    // The expected text is spelled out because the library widens a float to double and would
    // write 0.1f as 0.10000000149011612.
    floats.Set("tenth", 0.1f);
    floats.Set("big", 3.4e38f);
    floats.Set("tiny", 1e-45f);
    floats.Set("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(floats.Dump(), R"({"tenth":0.1,"big":3.4e+38,"tiny":1e-45,"nan":null})");
}

struct Item {
    int n;
    std::string label;
    void Write(JsonObjectWriter& w) const {
        w.Set("n", n);
        w.Set("label", label);
    }
};

TEST(JsonObjectWriterTest, NestedObjectsAndArraysOfObjects) {
    const std::vector<Item> items = {{1, "one"}, {2, "two"}};
    JsonObjectWriter inner;
    inner.Set("x", 1);
    // Sized up front so that writers[i] belongs to items[i]; the same items later go through
    // SetObjects, and both ways must give the same array text.
    std::vector<JsonObjectWriter> writers(items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        items[i].Write(writers[i]);

    JsonObjectWriter w;
    w.Set("inner", inner);
    w.Set("empty", JsonObjectWriter());
    w.Set("writers", writers);
    w.SetObjects("items", items);
    w.SetObjects("none", std::vector<Item>{});
    const std::string array = R"([{"n":1,"label":"one"},{"n":2,"label":"two"}])";
    EXPECT_EQ(w.Dump(), R"({"inner":{"x":1},"empty":{},"writers":)" + array + R"(,"items":)" +
                            array + R"(,"none":[]})");
}

// A member set again keeps its place, whether its text grows or shrinks; a cleared writer
// starts over; a copy is the same object.
TEST(JsonObjectWriterTest, SettingAgainReplacesInPlaceAndClearStartsOver) {
    JsonObjectWriter w;
    w.Set("a", 1);
    w.Set("b", std::string("short"));
    w.Set("c", true);
    // The text in the middle grows first, then "a" before it grows too, so the later changes to
    // "c" and "b" only land correctly if the writer has kept track of where each member moved.
    w.Set("b", std::string("a much longer text than before"));
    w.Set("a", -123456);
    w.Set("c", 2.5);
    w.Set("b", 0);
    w.Set("d", std::vector<std::string>{"x"});
    EXPECT_EQ(w.Dump(), R"({"a":-123456,"b":0,"c":2.5,"d":["x"]})");
    EXPECT_EQ(w.Text(), w.Dump());

    // Copied before Clear, so the last check shows that clearing and refilling the original leaves
    // the copy's text alone.
    const JsonObjectWriter copy = w;
    w.Clear();
    EXPECT_EQ(w.Dump(), "{}");
    w.Set("z", false);
    EXPECT_EQ(w.Dump(), R"({"z":false})");
    EXPECT_EQ(copy.Dump(), R"({"a":-123456,"b":0,"c":2.5,"d":["x"]})");
}

}  // namespace
