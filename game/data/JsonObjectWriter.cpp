#include "game/data/JsonObjectWriter.h"

#include <fmt/format.h>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace game {

using Json = nlohmann::ordered_json;

struct JsonObjectWriter::Value {
    Json json = Json::object();
};

JsonObjectWriter::JsonObjectWriter() : value_(std::make_unique<Value>()) {}
JsonObjectWriter::~JsonObjectWriter() = default;
JsonObjectWriter::JsonObjectWriter(const JsonObjectWriter& other)
    : value_(std::make_unique<Value>(*other.value_)) {}
JsonObjectWriter& JsonObjectWriter::operator=(const JsonObjectWriter& other) {
    if (this != &other) value_ = std::make_unique<Value>(*other.value_);
    return *this;
}
JsonObjectWriter::JsonObjectWriter(JsonObjectWriter&&) noexcept = default;
JsonObjectWriter& JsonObjectWriter::operator=(JsonObjectWriter&&) noexcept = default;

void JsonObjectWriter::Set(std::string_view name, bool value) {
    value_->json[name] = value;
}
void JsonObjectWriter::Set(std::string_view name, int value) {
    value_->json[name] = value;
}

void JsonObjectWriter::Set(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        SetNull(name);
        return;
    }
    // The double nearest to the float's shortest decimal text: 0.1f is written "0.1", not
    // "0.10000000149011612", and still reads back as exactly 0.1f.
    // (from_chars, unlike strtod, ignores the C locale.)
    const std::string text = fmt::format("{}", value);
    double nearest = value;
    std::from_chars(text.data(), text.data() + text.size(), nearest);
    // Rounding the text to a double and then to a float must give the float back; where it
    // would not, the exact value is written.
    value_->json[name] =
        static_cast<float>(nearest) == value ? nearest : static_cast<double>(value);
}

void JsonObjectWriter::Set(std::string_view name, double value) {
    value_->json[name] = value;
}
void JsonObjectWriter::Set(std::string_view name, const std::string& value) {
    value_->json[name] = value;
}

void JsonObjectWriter::Set(std::string_view name, const std::optional<std::string>& value) {
    if (value)
        value_->json[name] = *value;
    else
        SetNull(name);
}

void JsonObjectWriter::Set(std::string_view name, const std::vector<std::string>& values) {
    value_->json[name] = values;
}

void JsonObjectWriter::Set(std::string_view name, const JsonObjectWriter& object) {
    value_->json[name] = object.value_->json;
}

void JsonObjectWriter::Set(std::string_view name, const std::vector<JsonObjectWriter>& objects) {
    Json array = Json::array();
    for (const JsonObjectWriter& o : objects)
        array.push_back(o.value_->json);
    value_->json[name] = std::move(array);
}

void JsonObjectWriter::SetNull(std::string_view name) {
    value_->json[name] = nullptr;
}

std::string JsonObjectWriter::Dump() const {
    return value_->json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace game
