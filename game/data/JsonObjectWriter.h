// JsonObjectWriter: builds one JSON object member by member, keeping the order in which the
// members are set, and writes it as compact text. The JSON library stays inside the .cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class JsonObjectWriter {
public:
    JsonObjectWriter();
    ~JsonObjectWriter();
    JsonObjectWriter(const JsonObjectWriter& other);
    JsonObjectWriter& operator=(const JsonObjectWriter& other);
    JsonObjectWriter(JsonObjectWriter&&) noexcept;
    JsonObjectWriter& operator=(JsonObjectWriter&&) noexcept;

    // Setting a member that is already set replaces its value in place.
    void Set(std::string_view name, bool value);
    void Set(std::string_view name, int value);
    /// Written with the shortest decimal text that reads back as the same float.
    void Set(std::string_view name, float value);
    void Set(std::string_view name, double value);
    void Set(std::string_view name, const std::string& value);
    /// null when absent.
    void Set(std::string_view name, const std::optional<std::string>& value);
    void Set(std::string_view name, const std::vector<std::string>& values);
    void Set(std::string_view name, const JsonObjectWriter& object);
    void Set(std::string_view name, const std::vector<JsonObjectWriter>& objects);
    void SetNull(std::string_view name);
    /// Every value needs its exact overload: a string literal must not turn into a bool.
    template <class T>
    void Set(std::string_view name, const T& value) = delete;

    /// Compact JSON text (UTF-8; invalid UTF-8 in a string is replaced by U+FFFD).
    std::string Dump() const;

private:
    struct Value;  // the JSON object being built

    std::unique_ptr<Value> value_;
};

}  // namespace game
