// JSONDataLocalizationTexts: one text of the localization document in every language, each
// absent (missing or null in the document) where the document does not support the language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class JsonObjectReader;
class JsonObjectWriter;

struct JSONDataLocalizationTexts {
    // In document order; each member is named as the engine's system language.
    std::optional<std::string> English;
    std::optional<std::string> Korean;
    std::optional<std::string> Japanese;
    std::optional<std::string> ChineseSimplified;
    std::optional<std::string> ChineseTraditional;
    std::optional<std::string> French;
    std::optional<std::string> German;
    std::optional<std::string> Spanish;
    std::optional<std::string> Italian;
    std::optional<std::string> Portuguese;
    std::optional<std::string> Russian;

    /// Reads a JSON object; see JsonObjectReader for missing, unknown and wrong-typed members.
    /// nullopt, with `error` set, when the text is no JSON object.
    static std::optional<JSONDataLocalizationTexts> FromJson(std::string_view text,
                                                             std::string_view sourceName,
                                                             std::string* error = nullptr);
    /// Every member in document order, null where absent.
    std::string ToJson() const;

    static JSONDataLocalizationTexts Read(const JsonObjectReader& reader);
    void Write(JsonObjectWriter& writer) const;

    friend bool operator==(const JSONDataLocalizationTexts&,
                           const JSONDataLocalizationTexts&) = default;
};

}  // namespace game
