/*
 * Searches an enumeration's table by name or by number, entry after entry, and spells the table
 * out for messages.
 */
#include "core/data/EnumDescription.h"

namespace Quillfen::Core {

const EnumDescription::Value* EnumDescription::FindName(std::string_view name) const {
    for (const auto& value : values) {
        if (value.name == name) return &value;
    }
    return nullptr;
}

const EnumDescription::Value* EnumDescription::FindNumber(std::int64_t number) const {
    // The first match in table order wins, so when two names share a number the earlier one is
    // found. The result points into the table and is null without a match.
    for (const auto& value : values) {
        if (value.number == number) return &value;
    }
    return nullptr;
}

std::string EnumDescription::NameList() const {
    std::string text;
    for (const auto& value : values) {
        if (!text.empty()) text += ", ";
        text += value.name;
    }
    return text;
}

std::string EnumDescription::NumberList() const {
    std::string text;
    for (const auto& value : values) {
        if (!text.empty()) text += ", ";
        text += value.name;
        text += " = ";
        text += std::to_string(value.number);
    }
    return text;
}

}  // namespace Quillfen::Core
