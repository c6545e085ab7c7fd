#include "game/data/JsonObjectWriter.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace game {

namespace {

using Json = nlohmann::ordered_json;

// The length of the well-formed UTF-8 sequence starting at s[i] (Unicode's table of well-formed
// byte sequences: no overlong forms, no surrogates, nothing above U+10FFFF), or 0.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = at(i);
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (s.size() - i < n || at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}

bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

// A JSON string as the JSON library writes it (UTF-8 kept, control characters, quote and
// backslash escaped). Text that is not UTF-8 goes through the library itself, which replaces
// what it cannot read by U+FFFD.
void AppendString(std::string& out, std::string_view s) {
    if (!IsUtf8(s)) {
        out += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out += '"';
    for (const char c : s) {
        switch (c) {
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    constexpr char kHex[] = "0123456789abcdef";
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// A number as the JSON library writes it: its own shortest round-trip text for doubles ("0.0",
// "1e+20"), null for NaN and the infinities.
void AppendDouble(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    std::array<char, 64> buffer;
    char* const end =
        nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
}

void AppendInt(std::string& out, int value) {
    std::array<char, 16> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
}

}  // namespace

JsonObjectWriter::JsonObjectWriter() : text_("{}") {}
JsonObjectWriter::~JsonObjectWriter() = default;
JsonObjectWriter::JsonObjectWriter(const JsonObjectWriter& other)
    : text_(other.text_), members_(other.members_) {}
JsonObjectWriter& JsonObjectWriter::operator=(const JsonObjectWriter& other) {
    if (this != &other) {
        text_ = other.text_;
        members_ = other.members_;
    }
    return *this;
}
JsonObjectWriter::JsonObjectWriter(JsonObjectWriter&&) noexcept = default;
JsonObjectWriter& JsonObjectWriter::operator=(JsonObjectWriter&&) noexcept = default;

void JsonObjectWriter::Clear() {
    text_.assign("{}");
    members_.clear();
}

void JsonObjectWriter::Place(std::string_view name) {
    name_.clear();
    AppendString(name_, name);
    for (std::size_t i = 0; i < members_.size(); ++i) {
        Member& m = members_[i];
        if (std::string_view(text_).substr(m.name, m.value - 1 - m.name) != name_) continue;
        const std::size_t oldSize = m.end - m.value;
        text_.replace(m.value, oldSize, value_);
        m.end = m.value + value_.size();
        for (std::size_t k = i + 1; k < members_.size(); ++k) {  // they move along with the text
            Member& later = members_[k];
            later.name = later.name - oldSize + value_.size();
            later.value = later.value - oldSize + value_.size();
            later.end = later.end - oldSize + value_.size();
        }
        return;
    }
    text_.pop_back();  // the closing brace
    if (!members_.empty()) text_ += ',';
    Member m{};
    m.name = text_.size();
    text_ += name_;
    text_ += ':';
    m.value = text_.size();
    text_ += value_;
    m.end = text_.size();
    text_ += '}';
    members_.push_back(m);
}

void JsonObjectWriter::Set(std::string_view name, bool value) {
    value_.assign(value ? "true" : "false");
    Place(name);
}

void JsonObjectWriter::Set(std::string_view name, int value) {
    value_.clear();
    AppendInt(value_, value);
    Place(name);
}

void JsonObjectWriter::Set(std::string_view name, float value) {
    if (!std::isfinite(value)) {
        SetNull(name);
        return;
    }
    // The double nearest to the float's shortest decimal text: 0.1f is written "0.1", not
    // "0.10000000149011612", and still reads back as exactly 0.1f.
    // (from_chars, unlike strtod, ignores the C locale.)
    std::array<char, 32> text;
    const auto written = fmt::format_to_n(text.data(), text.size(), "{}", value);
    double nearest = value;
    std::from_chars(text.data(), text.data() + std::min(written.size, text.size()), nearest);
    // Rounding the text to a double and then to a float must give the float back; where it
    // would not, the exact value is written.
    Set(name, static_cast<float>(nearest) == value ? nearest : static_cast<double>(value));
}

void JsonObjectWriter::Set(std::string_view name, double value) {
    value_.clear();
    AppendDouble(value_, value);
    Place(name);
}

void JsonObjectWriter::Set(std::string_view name, const std::string& value) {
    value_.clear();
    AppendString(value_, value);
    Place(name);
}

void JsonObjectWriter::Set(std::string_view name, const std::optional<std::string>& value) {
    if (value)
        Set(name, *value);
    else
        SetNull(name);
}

void JsonObjectWriter::Set(std::string_view name, const std::vector<std::string>& values) {
    value_.clear();
    value_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) value_ += ',';
        AppendString(value_, values[i]);
    }
    value_ += ']';
    Place(name);
}

void JsonObjectWriter::Set(std::string_view name, const JsonObjectWriter& object) {
    value_.assign(object.text_);
    Place(name);
}

void JsonObjectWriter::Set(std::string_view name, const std::vector<JsonObjectWriter>& objects) {
    BeginArray();
    for (const JsonObjectWriter& o : objects)
        AppendArrayItem(o);
    EndArray(name);
}

void JsonObjectWriter::SetNull(std::string_view name) {
    value_.assign("null");
    Place(name);
}

void JsonObjectWriter::BeginArray() {
    value_.clear();
    value_ += '[';
}

JsonObjectWriter& JsonObjectWriter::ItemWriter() {
    if (!items_) items_ = std::make_unique<JsonObjectWriter>();
    items_->Clear();
    return *items_;
}

void JsonObjectWriter::AppendArrayItem(const JsonObjectWriter& item) {
    if (value_.size() > 1) value_ += ',';
    value_ += item.text_;
}

void JsonObjectWriter::EndArray(std::string_view name) {
    value_ += ']';
    Place(name);
}

}  // namespace game
