// The "items" key of level files: single items and rows read into LevelItem, broken entries are
// rejected naming the file and the JSON path.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/level/LevelFile.h"

namespace {

using nlohmann::json;
using Kind = game::LevelItem::Kind;

// A valid file with one item of each form; each broken case changes one thing in it.
json WithItems() {
    // Item 0 is a single gem with a position, item 1 a row with a rotation. The cases below
    // address them by these indexes, so the order matters.
    return json::parse(R"({
        "road": [{"type": "straight", "length": 30}],
        "hole": {"position": [0, -2, 32], "size": [3, 1, 3]},
        "forceZones": [],
        "items": [
            {"kind": "gem", "position": [0, 0.5, 10]},
            {"kind": "bulletPack", "row": {"from": [-1, 0, 12], "to": [1, 0, 20], "count": 5},
             "rotation": [0, 45, 0]}
        ]
    })");
}

// Appends one item of each kind to the two already there and reads the file back, covering both
// the kind names and the two ways of placing an item.
TEST(LevelFileItemsTest, ItemsAndRowsReadWithTheirKindsAndPlaces) {
    json doc = WithItems();
    const char* kinds[] = {"gem", "food", "fire", "match", "coin", "blade", "bulletPack"};
    for (const char* k : kinds)
        doc["items"].push_back({{"kind", k}, {"position", {1, 2, 3}}});
    std::vector<std::string> errors;
    const auto file = game::LevelFile::Parse(doc.dump(), "level1.json", &errors);
    // The message is evaluated when the assertion fails; at(0) then throws on an empty error list
    // instead of reading past its end.
    ASSERT_TRUE(file) << errors.at(0);
    // Two items from the base file and seven appended ones; the appended ones therefore start at
    // index 2.
    ASSERT_EQ(file->items.size(), 9u);
    const game::LevelItem& gem = file->items[0];
    EXPECT_EQ(gem.kind, Kind::Gem);
    // A single item is stored as a count of 1, so code that places items can treat it like a row
    // of one.
    EXPECT_EQ(gem.count, 1);
    EXPECT_FLOAT_EQ(gem.position.z, 10);
    const game::LevelItem& row = file->items[1];
    EXPECT_EQ(row.kind, Kind::BulletPack);
    EXPECT_EQ(row.count, 5);
    // A row's from point is stored in position and its to point in rowEnd; the points between them
    // are not listed in the parsed item.
    EXPECT_FLOAT_EQ(row.position.x, -1);
    EXPECT_FLOAT_EQ(row.rowEnd.z, 20);
    EXPECT_FLOAT_EQ(row.rotation.y, 45);
    // Has to keep the order of the kinds array above, since both are read with the same index.
    const Kind expected[] = {Kind::Gem,  Kind::Food,  Kind::Fire,      Kind::Match,
                             Kind::Coin, Kind::Blade, Kind::BulletPack};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(file->items[2 + i].kind, expected[i]) << kinds[i];
}

// The changes cover the item itself, its kind, its place and its row. An item needs exactly one of
// position and row, so having neither and having both are separate errors. A kind that is not text
// is reported like one that is absent, and a row needs at least two items: a count of 1 is
// refused.
TEST(LevelFileItemsTest, BrokenItemsAreRejectedNamingFileAndJsonPath) {
    const struct {
        const char* what;
        std::function<void(json&)> change;
        const char* message;
    } cases[] = {
        {"unknown kind", [](json& d) { d["items"][0]["kind"] = "ruby"; },
         "level2.json: items[0].kind: unknown item kind 'ruby' (gem, food, fire, match, coin, "
         "blade or bulletPack)"},
        {"no kind", [](json& d) { d["items"][0].erase("kind"); },
         "level2.json: items[0].kind: missing item kind"},
        {"kind as number", [](json& d) { d["items"][0]["kind"] = 3; },
         "level2.json: items[0].kind: missing item kind"},
        {"short position",
         [](json& d) {
             d["items"][0]["position"] = json::array({1, 2});
         },
         "level2.json: items[0].position: expected [x, y, z]"},
        {"position as text", [](json& d) { d["items"][0]["position"][2] = "far"; },
         "level2.json: items[0].position[2]: not a usable number"},
        {"nowhere", [](json& d) { d["items"][0].erase("position"); },
         "level2.json: items[0]: needs a position or a row"},
        {"both places",
         [](json& d) {
             d["items"][1]["position"] = json::array({0, 0, 0});
         },
         "level2.json: items[1]: has both a position and a row"},
        {"misspelt key",
         [](json& d) {
             // A misspelt optional key must be an error: if it were ignored, the item would load
             // without its rotation and nobody would be told.
             d["items"][0]["rotaton"] = json::array({0, 0, 0});
         },
         "level2.json: items[0].rotaton: unknown key"},
        {"row without end", [](json& d) { d["items"][1]["row"].erase("to"); },
         "level2.json: items[1].row.to: missing"},
        {"row of one", [](json& d) { d["items"][1]["row"]["count"] = 1; },
         "level2.json: items[1].row.count: expected a whole number 2 .. 100"},
        {"row count as fraction", [](json& d) { d["items"][1]["row"]["count"] = 2.5; },
         "level2.json: items[1].row.count: expected a whole number 2 .. 100"},
        {"row without count", [](json& d) { d["items"][1]["row"].erase("count"); },
         "level2.json: items[1].row.count: missing"},
        {"row as list", [](json& d) { d["items"][1]["row"] = json::array(); },
         "level2.json: items[1].row: expected an object"},
        {"item as text", [](json& d) { d["items"][0] = "gem"; },
         "level2.json: items[0]: expected an object"},
        {"items not a list", [](json& d) { d["items"] = json::object(); },
         "level2.json: items: expected a list"},
    };
    for (const auto& c : cases) {
        // The valid document is built anew for each case, so the changes do not add up.
        json doc = WithItems();
        c.change(doc);
        std::vector<std::string> errors;
        EXPECT_FALSE(game::LevelFile::Parse(doc.dump(), "level2.json", &errors)) << c.what;
        // The message may stand anywhere in the list, since one change can lead to more than one
        // error. On failure just the first error is printed.
        bool found = false;
        for (const auto& e : errors)
            found = found || e.find(c.message) != std::string::npos;
        EXPECT_TRUE(found) << c.what << ": got " << (errors.empty() ? "(none)" : errors[0]);
    }
}

}  // namespace
