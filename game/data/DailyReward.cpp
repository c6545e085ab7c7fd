/*
 * Converts one reward entry between JSON text and its struct, FromJson and ToJson handling the
 * text and Read and Write the members. The user record calls Read directly for entries nested in
 * its list.
 */
#include "game/data/DailyReward.h"

#include "game/data/JsonObjectReader.h"
#include "game/data/JsonObjectWriter.h"

namespace game {

std::optional<DailyReward> DailyReward::FromJson(std::string_view text, std::string_view sourceName,
                                                 std::string* error) {
    const auto reader = JsonObjectReader::Parse(text, sourceName, error);
    if (!reader) return std::nullopt;
    return Read(*reader);
}

std::string DailyReward::ToJson() const {
    JsonObjectWriter writer;
    Write(writer);
    return writer.Dump();
}

DailyReward DailyReward::Read(const JsonObjectReader& r) {
    // Starts from the initial values, so a missing or wrong-typed member leaves, say, amount at 0.
    DailyReward d;
    r.Read("id", d.id);
    r.Read("type", d.type);
    r.Read("amount", d.amount);
    r.Read("isGet", d.isGet);
    r.Read("dateOfReceipt", d.dateOfReceipt);
    return d;
}

void DailyReward::Write(JsonObjectWriter& w) const {
    // The names must match those in Read, or a written entry would not read back.
    w.Set("id", id);
    w.Set("type", type);
    w.Set("amount", amount);
    w.Set("isGet", isGet);
    w.Set("dateOfReceipt", dateOfReceipt);
}

}  // namespace game
