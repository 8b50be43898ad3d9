#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Text and listing helpers of the applications area.
namespace ferrow::apptext {

// Reverse-DNS identifiers name a domain and a product: at least three labels
// ("com.example.editor"). Shorter ones ("com", "com.example") are shared by many applications.
inline constexpr std::size_t minimumIdentifierLabels = 3;

// The dot-separated labels of a text, empty ones dropped: "com..example." gives "com", "example".
std::vector<std::string> labels(const std::string& text);

// Lower-case form by the Unicode rules (UTF-8 in, UTF-8 out).
std::string lowercased(const std::string& text);

// Number of user-perceived characters (grapheme clusters).
std::size_t characterCount(const std::string& text);

// Compares by the user's locale, ignoring letter case: negative, 0 or positive.
class LocalizedCaseInsensitiveOrder {
public:
    LocalizedCaseInsensitiveOrder();
    ~LocalizedCaseInsensitiveOrder();
    LocalizedCaseInsensitiveOrder(const LocalizedCaseInsensitiveOrder&) = delete;
    LocalizedCaseInsensitiveOrder& operator=(const LocalizedCaseInsensitiveOrder&) = delete;

    int compare(const std::string& a, const std::string& b) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The names of a folder's entries in the file system's order, hidden ones included ("." and ".."
// left out); empty when the folder cannot be listed.
std::vector<std::string> entryNames(const std::string& folder);

// Whether the path's extension (text after the last ".", the leading dot of a hidden name not
// counting) is exactly `extension`.
bool hasExtension(const std::string& path, std::string_view extension);

} // namespace ferrow::apptext
