/*
 * Checks how localization documents are parsed from text or a file, looked up by group and written
 * back as JSON. Parts of an unexpected type are skipped with a warning and the rest is still read,
 * while text that is no JSON, or a file that cannot be opened, gives no document and an error
 * string. Warnings are counted through a LogCapture, which must exist before the parse it
 * observes.
 */
#include "game/data/JSONDataLocalization.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using game::JSONDataLocalization;
using game::LocalizationDataGroup;

// Holds cases that must be read without a warning: an unknown member, a null text, languages left
// out of a text, groups that are missing, and one that is present but empty.
const char* const kDocument = R"({
  "name": "texts", "version": "3", "comment": "not part of the format",
  "supportLanguage": ["English", "Korean", "Japanese"],
  "general": [{"id": "ok", "text": {"English": "OK", "Korean": "확인", "Japanese": null}}],
  "home": [{"id": "tap", "text": {"English": "Tap to start"}},
           {"id": "level", "text": {"English": "Level {0}", "Russian": "Уровень {0}"}}],
  "notice": []
})";

TEST(JSONDataLocalizationTest, ReadsTheGroupsAndWritesThemBackInDocumentOrder) {
    LogCapture log;
    std::string error;
    const auto doc = JSONDataLocalization::Parse(kDocument, "localization.json", &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    EXPECT_EQ(doc->name, "texts");
    EXPECT_EQ(doc->supportLanguage, (std::vector<std::string>{"English", "Korean", "Japanese"}));
    const auto& general = doc->Group(LocalizationDataGroup::General);
    ASSERT_EQ(general.size(), 1u);
    EXPECT_EQ(general[0].text.Korean, "확인");
    // A null text reads as absent, just like a language that is not mentioned at all.
    EXPECT_FALSE(general[0].text.Japanese);
    const auto& home = doc->Group(LocalizationDataGroup::Home);
    ASSERT_EQ(home.size(), 2u);
    EXPECT_EQ(home[1].id, "level");
    EXPECT_EQ(home[1].text.Russian, "Уровень {0}");
    EXPECT_FALSE(home[1].text.Korean);
    // The document has no "store" member. Asking for that group gives an empty list, not an error.
    EXPECT_TRUE(doc->Group(LocalizationDataGroup::Store).empty());

    const std::string text = doc->ToJson();
    EXPECT_EQ(text.find("comment"), std::string::npos);
    // Includes groups that the document lacks, such as "tutorial" and "store", because ToJson
    // writes them as well.
    const std::string order[] = {
        "\"name\"", "\"version\"", "\"supportLanguage\"", "\"general\"", "\"tutorial\"",
        "\"home\"", "\"game\"",    "\"result\"",          "\"store\"",   "\"notice\""};
    std::size_t at = 0;
    for (const std::string& key : order) {
        // Each search starts at the previous hit, so a key that is present but too early in the
        // text is reported as missing.
        const std::size_t next = text.find(key, at);
        ASSERT_NE(next, std::string::npos) << key << " after byte " << at << " in " << text;
        at = next;
    }
    EXPECT_EQ(JSONDataLocalization::FromJson(text, "written"), doc);
}

TEST(JSONDataLocalizationTest, WrongTypedPartsAreSkippedWithAWarningNamingThem) {
    struct Case {
        const char* text;
        const char* member;
    };
    // The second column is the path as the warning quotes it, with the index counted from zero: in
    // ["English", 10] the number is 'supportLanguage[1]'.
    const Case cases[] = {
        {R"({"general": {"id": "ok"}})", "'general'"},
        {R"({"general": ["ok"]})", "'general[0]'"},
        {R"({"general": [{"id": "ok", "text": "OK"}]})", "'general[0].text'"},
        {R"({"general": [{"id": "ok", "text": {"English": 1}}]})", "'general[0].text.English'"},
        {R"({"supportLanguage": ["English", 10]})", "'supportLanguage[1]'"},
        {R"({"version": 3})", "'version'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        const auto doc = JSONDataLocalization::Parse(c.text, "localization.json");
        ASSERT_TRUE(doc);
        // Exactly one warning in total, so the two counts below must match that same message: it
        // names both the member and the source.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, c.member), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "localization.json: "), 1);
    }
}

TEST(JSONDataLocalizationTest, LoadNamesTheFileInItsErrors) {
    // The process id in the name keeps test runs that share the temporary directory apart.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("blobroad-loc-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string good = (dir / "good.json").string();
    const std::string bad = (dir / "bad.json").string();
    // The unnamed streams are destroyed at the end of their statements, which flushes and closes
    // the files before Load opens them.
    std::ofstream(good) << kDocument;
    std::ofstream(bad) << R"({"name": "texts",,})";

    std::string error;
    const auto doc = JSONDataLocalization::Load(good, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->Group(LocalizationDataGroup::Home).size(), 2u);

    EXPECT_FALSE(JSONDataLocalization::Load(bad, &error));
    // rfind with position 0 can match only at the start, so a result of 0 means that the error
    // begins with this text. Bytes count from 1: the second comma of {"name": "texts",,} is byte
    // 18.
    EXPECT_EQ(error.rfind(bad + ": unreadable JSON at byte 18", 0), 0u) << error;

    const std::string missing = (dir / "missing.json").string();
    EXPECT_FALSE(JSONDataLocalization::Load(missing, &error));
    EXPECT_EQ(error.rfind(missing + ": cannot open", 0), 0u) << error;
    std::filesystem::remove_all(dir);
}

TEST(JSONDataLocalizationTest, AValueOutsideTheGroupsIsAnArgumentError) {
    const JSONDataLocalization doc;
    // The casts produce enum values that name no group. Group throws for them instead of returning
    // an empty list, which would look like a group without texts.
    EXPECT_THROW(doc.Group(static_cast<LocalizationDataGroup>(0)), std::invalid_argument);
    EXPECT_THROW(doc.Group(static_cast<LocalizationDataGroup>(8)), std::invalid_argument);
}

}  // namespace
