#pragma once
#include <string_view>
#include <type_traits>

namespace Quillfen::Core {

// The record classes a program's data files may name in "$type", each with
//   static constexpr std::string_view kTypeName = "Namespace.Of.ClassName";
// and its place in the class hierarchy given by ordinary inheritance. A namespace that holds
// records declares, next to them,
//   template <class T> RecordTypeList<A, B, C> KnownRecordTypes(const T*);
// which the reader finds by argument lookup from any of its record types. Base checks are
// std::is_base_of, so every class of a family, and every family, is listed once.
template <class... Types>
struct RecordTypeList {};

// What the lookup yields for a type whose namespace registers no records.
struct NoRecordTypes {};
NoRecordTypes KnownRecordTypes(const void*);

template <class T>
using KnownRecordTypesFor = decltype(KnownRecordTypes(static_cast<const T*>(nullptr)));

// Calls visit(std::type_identity<T>{}) for each listed type until one returns true.
template <class... Types, class Visit>
bool AnyRecordType(RecordTypeList<Types...>, Visit&& visit) {
    return (visit(std::type_identity<Types>{}) || ...);
}

template <class T>
concept NamedRecordType = requires {
    { T::kTypeName } -> std::convertible_to<std::string_view>;
};

}  // namespace Quillfen::Core
