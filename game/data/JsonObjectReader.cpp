/*
 * Parses JSON text into a tree and fills callers' fields from it by member name. Parse makes the
 * reader of the root object; Object and Objects derive readers of nested objects that share its
 * tree and its list of adjusted members. Only Parse fails with an error. After that, a value that
 * does not fit is logged and listed by path, and the field keeps its value, except that
 * ReadClamped fits numbers into range and the array reads skip bad entries. Fields therefore need
 * their initial values before reading, and Adjusted is complete only after the last read.
 */
#include "game/data/JsonObjectReader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace game {

using Json = nlohmann::ordered_json;

// What a reader points to. Since each node shares ownership of the whole document, a nested reader
// stays usable after the reader it came from is gone.
struct JsonObjectReader::Node {
    std::shared_ptr<const Json> document;  // keeps `object` alive
    const Json* object = nullptr;          // a JSON object inside `document`
    std::string source;
    std::string path;  // of `object` within the document: "" for the document, "general[3].text"
    std::shared_ptr<std::vector<std::string>> adjusted;  // shared by the document's readers
};

namespace {

// Joins with a dot except at the root: "" and "general" give "general", "general[3]" and "text"
// give "general[3].text".
std::string MemberPath(const std::string& path, std::string_view name) {
    return path.empty() ? std::string(name) : path + "." + std::string(name);
}

// "null", "boolean true", "number 3.5", "string", "array", "object".
std::string Describe(const Json& value) {
    // Only booleans and numbers show their value; for strings, arrays and objects the type name
    // alone keeps their contents out of the log.
    if (value.is_boolean() || value.is_number())
        return std::string(value.type_name()) + " " + value.dump();
    return value.type_name();
}

// The library's message without its "[json.exception.parse_error.101] " prefix.
std::string_view WithoutId(std::string_view what) {
    // Cuts after the first "] "; a message without one is returned whole. The result views the
    // exception's own text, so it must be used while the exception is alive.
    const auto end = what.find("] ");
    return end == std::string_view::npos ? what : what.substr(end + 2);
}

// Returns null when the member is missing. A JSON null is found like any other value, so callers
// must tell the two apart. The pointer leads into the document and holds no ownership.
const Json* Find(const Json& object, std::string_view name) {
    const auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

// Logs and records in one step, so that the log and the adjusted list stay in agreement. It does
// not touch the field; the caller must leave it unchanged.
void WarnWrongType(const std::string& source, const std::string& member, const char* expected,
                   const Json& found, std::vector<std::string>& adjusted) {
    engine::LogWarning("{}: member '{}' should be {} but is {}; it keeps its initial value", source,
                       member, expected, Describe(found));
    adjusted.push_back(member);
}

}  // namespace

std::optional<JsonObjectReader> JsonObjectReader::Parse(std::string_view text,
                                                        std::string_view sourceName,
                                                        std::string* error) {
    auto document = std::make_shared<Json>();
    try {
        *document = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // This handler must precede the one for the base class, which would otherwise catch parse
        // errors too and lose the byte position.
        if (error)
            *error = fmt::format("{}: unreadable JSON at byte {}: {}", sourceName, e.byte,
                                 WithoutId(e.what()));
        return std::nullopt;
    } catch (const Json::exception& e) {  // a number too large for a double
        if (error) *error = fmt::format("{}: unreadable JSON: {}", sourceName, WithoutId(e.what()));
        return std::nullopt;
    }
    // Valid JSON such as [] or 3 also fails here, because the reads look members up by name.
    if (!document->is_object()) {
        if (error)
            *error = fmt::format("{}: expected a JSON object, found {}", sourceName,
                                 Describe(*document));
        return std::nullopt;
    }
    // Taken before the move below: the initializers run left to right, so document.get() after
    // std::move(document) would give null. The tree itself does not move, so the pointer stays
    // valid.
    const Json* object = document.get();
    return JsonObjectReader(std::make_shared<const Node>(
        Node{std::move(document), object, std::string(sourceName), std::string(),
             std::make_shared<std::vector<std::string>>()}));
}

const std::string& JsonObjectReader::Source() const {
    return node_->source;
}

// Lists the paths from all readers of this document, in the order of reading. It is a live
// reference: later reads append to it, and reading the same bad member twice lists it twice.
const std::vector<std::string>& JsonObjectReader::Adjusted() const {
    return *node_->adjusted;
}

// Each Read leaves the field alone when the member is missing, and otherwise either takes the
// value or warns.

void JsonObjectReader::Read(std::string_view name, bool& field) const {
    // No conversion from numbers: a stored 1 is reported and not taken as true.
    const Json* value = Find(*node_->object, name);
    if (!value) return;
    if (value->is_boolean())
        field = value->get<bool>();
    else
        WarnWrongType(node_->source, MemberPath(node_->path, name), "a boolean", *value,
                      *node_->adjusted);
}

void JsonObjectReader::Read(std::string_view name, int& field) const {
    const Json* value = Find(*node_->object, name);
    if (!value) return;
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    // The parser stores integers without a minus sign as unsigned, and is_number_integer holds for
    // those too, so this test comes first. Read as signed, 18446744073709551615 would turn into -1
    // and pass the range check.
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(hi)) {
            field = static_cast<int>(v);
            return;
        }
    } else if (value->is_number_integer()) {
        const auto v = value->get<std::int64_t>();
        if (v >= lo && v <= hi) {
            field = static_cast<int>(v);
            return;
        }
    }
    // Reached by integers out of range, such as 2147483648, by numbers in floating-point form,
    // even 5.0, and by other types.
    WarnWrongType(node_->source, MemberPath(node_->path, name), "a 32-bit integer", *value,
                  *node_->adjusted);
}

void JsonObjectReader::Read(std::string_view name, float& field) const {
    const Json* value = Find(*node_->object, name);
    if (!value) return;
    if (value->is_number()) {
        const auto v = value->get<double>();
        // Compared as a double, before narrowing, since converting a value beyond the float range
        // is undefined. 1e39 is rejected; 0.1 is accepted and rounded to the nearest float without
        // a report.
        if (std::abs(v) <= std::numeric_limits<float>::max()) {
            field = static_cast<float>(v);
            return;
        }
    }
    WarnWrongType(node_->source, MemberPath(node_->path, name), "a 32-bit float", *value,
                  *node_->adjusted);
}

void JsonObjectReader::Read(std::string_view name, double& field) const {
    const Json* value = Find(*node_->object, name);
    if (!value) return;
    if (value->is_number())
        field = value->get<double>();
    else
        WarnWrongType(node_->source, MemberPath(node_->path, name), "a number", *value,
                      *node_->adjusted);
}

void JsonObjectReader::Read(std::string_view name, std::string& field) const {
    const Json* value = Find(*node_->object, name);
    if (!value) return;
    // Null counts as a wrong type here; the overload for an optional string accepts it and empties
    // the field.
    if (value->is_string())
        field = value->get<std::string>();
    else
        WarnWrongType(node_->source, MemberPath(node_->path, name), "a string", *value,
                      *node_->adjusted);
}

void JsonObjectReader::Read(std::string_view name, std::optional<std::string>& field) const {
    const Json* value = Find(*node_->object, name);
    if (!value) return;
    if (value->is_string())
        field = value->get<std::string>();
    else if (value->is_null())
        field.reset();
    else
        WarnWrongType(node_->source, MemberPath(node_->path, name), "a string or null", *value,
                      *node_->adjusted);
}

void JsonObjectReader::ReadClamped(std::string_view name, int& field) const {
    const Json* value = Find(*node_->object, name);
    if (!value) return;
    const std::string member = MemberPath(node_->path, name);
    if (!value->is_number()) {
        WarnWrongType(node_->source, member, "a 32-bit integer", *value, *node_->adjusted);
        return;
    }
    // Every 32-bit integer is exact as a double, so an integral number in range reads exactly.
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    const double stored = value->get<double>();
    // Rounds toward negative infinity, so 7.9 becomes 7 but -0.5 becomes -1.
    const double v = std::floor(stored);
    // The limits are tested while the value is still a double, because casting one outside the int
    // range is undefined; 3000000000 ends as 2147483647.
    field = v <= lo   ? std::numeric_limits<int>::min()
            : v >= hi ? std::numeric_limits<int>::max()
                      : static_cast<int>(v);
    // Silent only if nothing changed: 7.0 passes as 7, while 7.9 fails the first test and
    // 3000000000 the range test.
    if (v == stored && v >= lo && v <= hi) return;
    engine::LogWarning("{}: member '{}' should be a 32-bit integer but is {}; it is taken as {}",
                       node_->source, member, Describe(*value), field);
    node_->adjusted->push_back(member);
}

void JsonObjectReader::Read(std::string_view name, std::vector<std::string>& field) const {
    const Json* value = Find(*node_->object, name);
    // Null is treated like a missing member, without a report.
    if (!value || value->is_null()) return;
    const std::string member = MemberPath(node_->path, name);
    if (!value->is_array()) {
        WarnWrongType(node_->source, member, "an array of strings", *value, *node_->adjusted);
        return;
    }
    // From here the array replaces the initial entries, even when it is empty or none of its
    // entries is a string.
    field.clear();
    for (std::size_t i = 0; i < value->size(); ++i) {
        const Json& entry = (*value)[i];
        if (entry.is_string()) {
            field.push_back(entry.get<std::string>());
        } else {
            engine::LogWarning("{}: entry '{}[{}]' should be a string but is {}; it is skipped",
                               node_->source, member, i, Describe(entry));
            // The index is the one in the document. For ["English", 5, "Korean"] the field gets
            // two entries and "[1]" is recorded after the member's path.
            node_->adjusted->push_back(fmt::format("{}[{}]", member, i));
        }
    }
}

std::optional<JsonObjectReader> JsonObjectReader::Object(std::string_view name) const {
    const Json* it = Find(*node_->object, name);
    // Missing and null are ordinary absences; only another type is reported, though all three give
    // nullopt.
    if (!it || it->is_null()) return std::nullopt;
    const std::string member = MemberPath(node_->path, name);
    if (!it->is_object()) {
        WarnWrongType(node_->source, member, "an object", *it, *node_->adjusted);
        return std::nullopt;
    }
    // Passing on the same `adjusted` pointer makes reports from the nested reader appear in the
    // root's list.
    return JsonObjectReader(std::make_shared<const Node>(
        Node{node_->document, it, node_->source, member, node_->adjusted}));
}

// Gives one reader per object in the array. nullopt means there was no array to read, while an
// empty vector means an array without usable entries, so callers can keep or replace their field
// accordingly.
std::optional<std::vector<JsonObjectReader>> JsonObjectReader::Objects(
    std::string_view name) const {
    const Json* it = Find(*node_->object, name);
    if (!it || it->is_null()) return std::nullopt;
    const std::string member = MemberPath(node_->path, name);
    if (!it->is_array()) {
        WarnWrongType(node_->source, member, "an array of objects", *it, *node_->adjusted);
        return std::nullopt;
    }
    std::vector<JsonObjectReader> readers;
    readers.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const Json& entry = (*it)[i];
        // Members read through the entry extend this path, as in "dailyReward[2].amount".
        const std::string entryPath = fmt::format("{}[{}]", member, i);
        if (!entry.is_object()) {
            engine::LogWarning("{}: entry '{}' should be an object but is {}; it is skipped",
                               node_->source, entryPath, Describe(entry));
            node_->adjusted->push_back(entryPath);
            continue;
        }
        // The address of `entry` stays valid because the shared document is const and is not
        // changed after parsing.
        readers.push_back(JsonObjectReader(std::make_shared<const Node>(
            Node{node_->document, &entry, node_->source, entryPath, node_->adjusted})));
    }
    return readers;
}

}  // namespace game
