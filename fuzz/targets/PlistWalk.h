#pragma once

#include "platform/plist/PropertyList.h"

#include <cstddef>

namespace fuzz {

// Visits every value of a decoded property list the way the engine's readers do (members by
// key, texts, numbers, dates), so that every part of the result is touched.
inline std::size_t walk(const ferrow::platform::PlistValue& value) {
    std::size_t count = 1;
    if (const auto* array = value.array()) {
        for (const auto& element : *array) {
            count += walk(element);
        }
    } else if (const auto* dictionary = value.dictionary()) {
        for (const auto& [key, member] : *dictionary) {
            count += walk(member);
            count += value.stringFor(key).has_value() + value.integerFor(key).has_value() +
                     value.boolFor(key).has_value() + value.dateFor(key).has_value();
        }
    } else if (const auto* string = value.string()) {
        count += string->size();
    } else if (const auto* data = value.data()) {
        count += data->size();
    }
    return count;
}

} // namespace fuzz
