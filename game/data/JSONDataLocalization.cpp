/*
 * Loads the localization document from a file or from text and writes it back as JSON. Load reads
 * the whole file and passes it to FromJson, which parses it and lets Read fill the struct; ToJson
 * goes the other way through Write. ReadElements and WriteElements carry the seven text groups,
 * leaving the entries themselves to JSONDataLocalizationElement. Group then gives access to one
 * group by its enumerator.
 */
#include "game/data/JSONDataLocalization.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "game/data/JsonObjectReader.h"
#include "game/data/JsonObjectWriter.h"

namespace game {

namespace {

// Replaces `field` with the array's entries. Entries that are no objects are already left out by
// Objects, so positions in `field` can be lower than in the document.
void ReadElements(const JsonObjectReader& r, std::string_view name,
                  std::vector<JSONDataLocalizationElement>& field) {
    const auto entries = r.Objects(name);
    // A missing, null or non-array member leaves the field as it was; an empty array goes on and
    // clears it.
    if (!entries) return;
    field.clear();
    field.reserve(entries->size());
    for (const JsonObjectReader& entry : *entries)
        field.push_back(JSONDataLocalizationElement::Read(entry));
}

void WriteElements(JsonObjectWriter& w, std::string_view name,
                   const std::vector<JSONDataLocalizationElement>& elements) {
    // One writer per element, sized up front so that entries[i] belongs to elements[i] and
    // document order is kept.
    std::vector<JsonObjectWriter> entries(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        elements[i].Write(entries[i]);
    w.Set(name, entries);
}

}  // namespace

const std::vector<JSONDataLocalizationElement>& JSONDataLocalization::Group(
    LocalizationDataGroup group) const {
    // There is no default case; a number cast to the enumeration without a matching enumerator,
    // such as 0 or 8, falls out of the switch to the throw. The returned reference points into
    // this document and lives only as long as it does.
    switch (group) {
        case LocalizationDataGroup::General:
            return general;
        case LocalizationDataGroup::Tutorial:
            return tutorial;
        case LocalizationDataGroup::Home:
            return home;
        case LocalizationDataGroup::Game:
            return game;
        case LocalizationDataGroup::Result:
            return result;
        case LocalizationDataGroup::Store:
            return store;
        case LocalizationDataGroup::Notice:
            return notice;
    }
    throw std::invalid_argument(
        fmt::format("LocalizationDataGroup {} is no text group", static_cast<int>(group)));
}

std::optional<JSONDataLocalization> JSONDataLocalization::Load(const std::string& path,
                                                               std::string* error) {
    // Binary mode keeps line endings untranslated, so the byte position in a parse error matches
    // the file.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error) *error = fmt::format("{}: cannot open: {}", path, std::strerror(errno));
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad()) {
        if (error) *error = fmt::format("{}: cannot read: {}", path, std::strerror(errno));
        return std::nullopt;
    }
    // An empty file arrives here as empty text, which is no JSON, and so ends in nullopt with a
    // parse error. The path serves as the source name in messages.
    return FromJson(text.str(), path, error);
}

std::optional<JSONDataLocalization> JSONDataLocalization::Parse(std::string_view text,
                                                                std::string_view sourceName,
                                                                std::string* error) {
    return FromJson(text, sourceName, error);
}

std::optional<JSONDataLocalization> JSONDataLocalization::FromJson(std::string_view text,
                                                                   std::string_view sourceName,
                                                                   std::string* error) {
    const auto reader = JsonObjectReader::Parse(text, sourceName, error);
    if (!reader) return std::nullopt;
    return Read(*reader);
}

std::string JSONDataLocalization::ToJson() const {
    JsonObjectWriter writer;
    Write(writer);
    return writer.Dump();
}

JSONDataLocalization JSONDataLocalization::Read(const JsonObjectReader& r) {
    JSONDataLocalization d;
    r.Read("name", d.name);
    r.Read("version", d.version);
    r.Read("supportLanguage", d.supportLanguage);
    // Each group is read on its own, so one malformed group stays empty without affecting the
    // others.
    ReadElements(r, "general", d.general);
    ReadElements(r, "tutorial", d.tutorial);
    ReadElements(r, "home", d.home);
    ReadElements(r, "game", d.game);
    ReadElements(r, "result", d.result);
    ReadElements(r, "store", d.store);
    ReadElements(r, "notice", d.notice);
    return d;
}

void JSONDataLocalization::Write(JsonObjectWriter& w) const {
    // Names here must stay the same as in Read; the order of the calls is the document order that
    // ToJson promises.
    w.Set("name", name);
    w.Set("version", version);
    w.Set("supportLanguage", supportLanguage);
    WriteElements(w, "general", general);
    WriteElements(w, "tutorial", tutorial);
    WriteElements(w, "home", home);
    WriteElements(w, "game", game);
    WriteElements(w, "result", result);
    WriteElements(w, "store", store);
    WriteElements(w, "notice", notice);
}

}  // namespace game
