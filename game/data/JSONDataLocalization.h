// JSONDataLocalization: the localization document: its name and version, the languages it
// supports (each named as the engine's system language, "English", "Korean", ...) and its seven
// text groups.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/JSONDataLocalizationElement.h"

namespace game {

class JsonObjectReader;
class JsonObjectWriter;

/// The text groups of the localization document.
enum class LocalizationDataGroup {
    General = 1,
    Tutorial = 2,
    Home = 3,
    Game = 4,
    Result = 5,
    Store = 6,
    Notice = 7,
};

struct JSONDataLocalization {
    std::string name;
    std::string version;
    std::vector<std::string> supportLanguage;
    std::vector<JSONDataLocalizationElement> general;
    std::vector<JSONDataLocalizationElement> tutorial;
    std::vector<JSONDataLocalizationElement> home;
    std::vector<JSONDataLocalizationElement> game;
    std::vector<JSONDataLocalizationElement> result;
    std::vector<JSONDataLocalizationElement> store;
    std::vector<JSONDataLocalizationElement> notice;

    /// The elements of `group`. Throws std::invalid_argument for a value outside the enumeration.
    const std::vector<JSONDataLocalizationElement>& Group(LocalizationDataGroup group) const;

    /// Reads the file at `path` (see FromJson). nullopt, with `error` naming the file, when it
    /// cannot be read or holds no JSON object.
    static std::optional<JSONDataLocalization> Load(const std::string& path,
                                                    std::string* error = nullptr);
    /// The same as FromJson: the document in `text`, named `sourceName` in errors and warnings.
    static std::optional<JSONDataLocalization> Parse(std::string_view text,
                                                     std::string_view sourceName,
                                                     std::string* error = nullptr);

    /// Reads a JSON object; see JsonObjectReader for missing, unknown and wrong-typed members.
    /// nullopt, with `error` set, when the text is no JSON object.
    static std::optional<JSONDataLocalization> FromJson(std::string_view text,
                                                        std::string_view sourceName,
                                                        std::string* error = nullptr);
    /// Every member in document order.
    std::string ToJson() const;

    static JSONDataLocalization Read(const JsonObjectReader& reader);
    void Write(JsonObjectWriter& writer) const;

    friend bool operator==(const JSONDataLocalization&, const JSONDataLocalization&) = default;
};

}  // namespace game
