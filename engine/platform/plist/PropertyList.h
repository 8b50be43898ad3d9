#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ferrow::platform {

// A decoded property list (XML or binary), as plain values.
class PlistValue {
public:
    using Array = std::vector<PlistValue>;
    using Dictionary = std::map<std::string, PlistValue>;
    using Date = std::chrono::system_clock::time_point;
    using Data = std::vector<std::uint8_t>;

    PlistValue() = default;
    template <class T> explicit PlistValue(T value) : value_(std::move(value)) {}

    const std::string* string() const { return std::get_if<std::string>(&value_); }
    const bool* boolean() const { return std::get_if<bool>(&value_); }
    const std::int64_t* integer() const { return std::get_if<std::int64_t>(&value_); }
    const double* real() const { return std::get_if<double>(&value_); }
    const Date* date() const { return std::get_if<Date>(&value_); }
    const Data* data() const { return std::get_if<Data>(&value_); }
    const Array* array() const { return std::get_if<Array>(&value_); }
    const Dictionary* dictionary() const { return std::get_if<Dictionary>(&value_); }

    // The value under `key` when this is a dictionary holding it; nothing otherwise.
    const PlistValue* find(const std::string& key) const;
    // Shorthands for a dictionary's member of one kind.
    std::optional<std::string> stringFor(const std::string& key) const;
    std::optional<bool> boolFor(const std::string& key) const;
    std::optional<std::int64_t> integerFor(const std::string& key) const;
    std::optional<Date> dateFor(const std::string& key) const;

private:
    std::variant<std::monostate, std::string, bool, std::int64_t, double, Date, Data, Array,
                 Dictionary>
        value_;
};

// Reads a property list file (XML or binary). A missing, unreadable, oversized or malformed file
// gives nothing; files larger than `maxBytes` are never parsed.
std::optional<PlistValue> readPropertyList(const std::string& path,
                                           std::size_t maxBytes = 4 * 1024 * 1024);
// Parses property-list bytes (XML or binary); nothing when they are malformed.
std::optional<PlistValue> parsePropertyList(const std::string& bytes);
// Writes an XML property list (for fixtures and our own files); false on failure.
[[nodiscard]] bool writeXmlPropertyList(const std::string& path, const PlistValue& value);
// Writes a binary property list; false on failure.
[[nodiscard]] bool writeBinaryPropertyList(const std::string& path, const PlistValue& value);

} // namespace ferrow::platform
