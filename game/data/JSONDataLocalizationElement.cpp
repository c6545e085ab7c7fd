/*
 * Converts one text entry between JSON and its struct, leaving the nested "text" object to
 * JSONDataLocalizationTexts.
 */
#include "game/data/JSONDataLocalizationElement.h"

#include "game/data/JsonObjectReader.h"
#include "game/data/JsonObjectWriter.h"

namespace game {

std::optional<JSONDataLocalizationElement> JSONDataLocalizationElement::FromJson(
    std::string_view text, std::string_view sourceName, std::string* error) {
    const auto reader = JsonObjectReader::Parse(text, sourceName, error);
    if (!reader) return std::nullopt;
    return Read(*reader);
}

std::string JSONDataLocalizationElement::ToJson() const {
    JsonObjectWriter writer;
    Write(writer);
    return writer.Dump();
}

JSONDataLocalizationElement JSONDataLocalizationElement::Read(const JsonObjectReader& r) {
    JSONDataLocalizationElement e;
    r.Read("id", e.id);
    // Without a usable "text" object the entry is still kept, with its id and every language
    // absent.
    if (const auto texts = r.Object("text")) e.text = JSONDataLocalizationTexts::Read(*texts);
    return e;
}

void JSONDataLocalizationElement::Write(JsonObjectWriter& w) const {
    w.Set("id", id);
    // The nested writer is filled before it is set under "text".
    JsonObjectWriter texts;
    text.Write(texts);
    w.Set("text", texts);
}

}  // namespace game
