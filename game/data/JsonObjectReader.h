// JsonObjectReader: reads the members of one JSON object into typed fields, the way every data
// document of the game is read: a missing member leaves its field as it was, a member the document
// does not name is never looked at, and a member of the wrong JSON type leaves its field as it was
// with a warning naming the member and the source. Every member or entry not taken as stored is
// also listed (Adjusted), so that a caller about to write the document back can keep the original
// first. The JSON library stays inside the .cpp.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class JsonObjectReader {
public:
    /// Parses `text`, which must hold one JSON object. On failure returns nullopt and sets `error`
    /// (if given) to a message naming `sourceName` and, for unreadable text, the byte where the
    /// parser stopped.
    static std::optional<JsonObjectReader> Parse(std::string_view text, std::string_view sourceName,
                                                 std::string* error = nullptr);

    /// The source named in warnings ("com.blobroad.game.user", a file path, ...).
    const std::string& Source() const;
    /// The members and entries of the whole document (this object and every object reached from
    /// it) that were read but not taken as stored: kept their initial value, were skipped or were
    /// clamped. Paths as in the warnings ("topLevel", "dailyReward[0].amount"), in reading order.
    const std::vector<std::string>& Adjusted() const;

    // Scalars: `int` takes integers in the 32-bit range only, `float` and `double` any number,
    // strings JSON strings; null is accepted only by the optional string (as "absent").
    void Read(std::string_view name, bool& field) const;
    void Read(std::string_view name, int& field) const;
    void Read(std::string_view name, float& field) const;
    void Read(std::string_view name, double& field) const;
    void Read(std::string_view name, std::string& field) const;
    void Read(std::string_view name, std::optional<std::string>& field) const;
    /// An int that keeps what it can of any number, with a warning when it is not an integer in
    /// the 32-bit range: a fraction is rounded down (2.5 gives 2) and a number beyond the range
    /// gives the nearest end (2^63 gives 2147483647). Other JSON types leave the field as it was.
    void ReadClamped(std::string_view name, int& field) const;
    /// An array of strings; entries that are not strings are skipped with a warning. A null
    /// member leaves the field as it was.
    void Read(std::string_view name, std::vector<std::string>& field) const;

    /// The member `name` as an object; nullopt when it is missing, null or (with a warning) not
    /// an object.
    std::optional<JsonObjectReader> Object(std::string_view name) const;
    /// The member `name` as an array of objects; entries that are not objects are skipped with a
    /// warning. nullopt when it is missing, null or (with a warning) not an array.
    std::optional<std::vector<JsonObjectReader>> Objects(std::string_view name) const;

private:
    struct Node;  // the parsed document (shared by the readers of its objects) and one object

    explicit JsonObjectReader(std::shared_ptr<const Node> node) : node_(std::move(node)) {}

    std::shared_ptr<const Node> node_;
};

}  // namespace game
