#pragma once
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace Quillfen::Core {

// The names and numbers of an enumeration as data files spell them. An enumeration E is
// described by a function `DescribeEnum(E)` declared next to it (found by argument lookup),
// which returns one of these over a static table.
struct EnumDescription {
    struct Value {
        std::string_view name;
        std::int32_t number;
    };

    std::string_view typeName;
    std::span<const Value> values;

    const Value* FindName(std::string_view name) const;
    const Value* FindNumber(std::int64_t number) const;
    // "Blue, Green, Orange" -- for messages.
    std::string NameList() const;
    // "Blue = 0, Green = 1" -- for messages.
    std::string NumberList() const;
};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires(E e) {
    { DescribeEnum(e) } -> std::convertible_to<EnumDescription>;
};

template <DescribedEnum E>
EnumDescription DescriptionOf() {
    return DescribeEnum(E{});
}

// The value's name, or an empty view for a number the enumeration does not list.
template <DescribedEnum E>
std::string_view EnumName(E value) {
    const auto* entry = DescriptionOf<E>().FindNumber(static_cast<std::int64_t>(value));
    return entry ? entry->name : std::string_view{};
}

// Exact, case-sensitive match of a value name.
template <DescribedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    const auto* entry = DescriptionOf<E>().FindName(name);
    if (!entry) return std::nullopt;
    return static_cast<E>(entry->number);
}

// Only numbers the enumeration lists.
template <DescribedEnum E>
std::optional<E> EnumFromNumber(std::int64_t number) {
    const auto* entry = DescriptionOf<E>().FindNumber(number);
    if (!entry) return std::nullopt;
    return static_cast<E>(entry->number);
}

}  // namespace Quillfen::Core
