/*
 * Converts the per-language texts of one entry between JSON and a struct with one optional string
 * per language. JSONDataLocalizationElement calls Read and Write for its nested object, while
 * FromJson and ToJson handle such an object as text of its own.
 */
#include "game/data/JSONDataLocalizationTexts.h"

#include "game/data/JsonObjectReader.h"
#include "game/data/JsonObjectWriter.h"

namespace game {

std::optional<JSONDataLocalizationTexts> JSONDataLocalizationTexts::FromJson(
    std::string_view text, std::string_view sourceName, std::string* error) {
    const auto reader = JsonObjectReader::Parse(text, sourceName, error);
    if (!reader) return std::nullopt;
    return Read(*reader);
}

std::string JSONDataLocalizationTexts::ToJson() const {
    JsonObjectWriter writer;
    Write(writer);
    return writer.Dump();
}

JSONDataLocalizationTexts JSONDataLocalizationTexts::Read(const JsonObjectReader& r) {
    // All languages start absent, so a missing member, a null and a wrong-typed value end alike;
    // only the last is reported.
    JSONDataLocalizationTexts t;
    r.Read("English", t.English);
    r.Read("Korean", t.Korean);
    r.Read("Japanese", t.Japanese);
    r.Read("ChineseSimplified", t.ChineseSimplified);
    r.Read("ChineseTraditional", t.ChineseTraditional);
    r.Read("French", t.French);
    r.Read("German", t.German);
    r.Read("Spanish", t.Spanish);
    r.Read("Italian", t.Italian);
    r.Read("Portuguese", t.Portuguese);
    r.Read("Russian", t.Russian);
    return t;
}

void JSONDataLocalizationTexts::Write(JsonObjectWriter& w) const {
    // A language added to the struct needs a line both here and in Read, or its text is lost on a
    // round trip.
    w.Set("English", English);
    w.Set("Korean", Korean);
    w.Set("Japanese", Japanese);
    w.Set("ChineseSimplified", ChineseSimplified);
    w.Set("ChineseTraditional", ChineseTraditional);
    w.Set("French", French);
    w.Set("German", German);
    w.Set("Spanish", Spanish);
    w.Set("Italian", Italian);
    w.Set("Portuguese", Portuguese);
    w.Set("Russian", Russian);
}

}  // namespace game
