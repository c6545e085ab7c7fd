// DailyReward: one entry of the user record's daily-reward list; kept and written back as read.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class JsonObjectReader;
class JsonObjectWriter;

struct DailyReward {
    std::optional<std::string> id;
    std::optional<std::string> type;
    int amount = 0;
    bool isGet = false;
    std::optional<std::string> dateOfReceipt;

    /// Reads a JSON object; see JsonObjectReader for missing, unknown and wrong-typed members.
    /// nullopt, with `error` set, when the text is no JSON object.
    static std::optional<DailyReward> FromJson(std::string_view text, std::string_view sourceName,
                                               std::string* error = nullptr);
    /// Every member in record order, null for absent strings.
    std::string ToJson() const;

    static DailyReward Read(const JsonObjectReader& reader);
    void Write(JsonObjectWriter& writer) const;

    friend bool operator==(const DailyReward&, const DailyReward&) = default;
};

}  // namespace game
