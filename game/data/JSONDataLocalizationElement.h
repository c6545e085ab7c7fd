// JSONDataLocalizationElement: one entry of a text group of the localization document: the text
// key, unique within its group, and the text in each language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/data/JSONDataLocalizationTexts.h"

namespace game {

class JsonObjectReader;
class JsonObjectWriter;

struct JSONDataLocalizationElement {
    std::string id;
    JSONDataLocalizationTexts text;

    /// Reads a JSON object; see JsonObjectReader for missing, unknown and wrong-typed members.
    /// nullopt, with `error` set, when the text is no JSON object.
    static std::optional<JSONDataLocalizationElement> FromJson(std::string_view text,
                                                               std::string_view sourceName,
                                                               std::string* error = nullptr);
    std::string ToJson() const;

    static JSONDataLocalizationElement Read(const JsonObjectReader& reader);
    void Write(JsonObjectWriter& writer) const;

    friend bool operator==(const JSONDataLocalizationElement&,
                           const JSONDataLocalizationElement&) = default;
};

}  // namespace game
