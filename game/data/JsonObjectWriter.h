// JsonObjectWriter: builds one JSON object member by member, keeping the order in which the
// members are set, and writes it as compact text. The text is built as the members are set, in
// storage the writer keeps: a writer cleared and filled again (a record saved again and again)
// allocates nothing once it has held as long a text. The JSON library stays inside the .cpp.
#pragma once

#include <cstddef>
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
    /// An array with one object per item, each holding what `item.Write(writer)` sets; the items
    /// are written through one writer that this one keeps.
    template <class Item>
    void SetObjects(std::string_view name, const std::vector<Item>& items) {
        BeginArray();
        for (const Item& item : items) {
            JsonObjectWriter& writer = ItemWriter();
            item.Write(writer);
            AppendArrayItem(writer);
        }
        EndArray(name);
    }
    void SetNull(std::string_view name);
    /// Every value needs its exact overload: a string literal must not turn into a bool.
    template <class T>
    void Set(std::string_view name, const T& value) = delete;

    /// Removes every member, keeping the storage.
    void Clear();
    /// Compact JSON text (UTF-8; invalid UTF-8 in a string is replaced by U+FFFD), valid until
    /// the writer next changes.
    std::string_view Text() const { return text_; }
    std::string Dump() const { return text_; }

private:
    // Offsets into text_: the quoted name starts at `name`, its value spans [value, end).
    struct Member {
        std::size_t name, value, end;
    };

    // Makes value_ (the text of the value just written) the value of member `name`.
    void Place(std::string_view name);
    void BeginArray();
    JsonObjectWriter& ItemWriter();  // cleared, ready for the next item
    void AppendArrayItem(const JsonObjectWriter& item);
    void EndArray(std::string_view name);

    std::string text_;                         // the whole object, "{...}"
    std::vector<Member> members_;              // in the order set
    std::string value_;                        // the value being set
    std::string name_;                         // the quoted name being set
    std::unique_ptr<JsonObjectWriter> items_;  // SetObjects' item writer, made on first use
};

}  // namespace game
