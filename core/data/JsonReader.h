#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/data/DataProblem.h"
#include "core/data/EnumDescription.h"
#include "core/data/ReadResult.h"
#include "core/data/RecordTypeList.h"

namespace Quillfen::Core {

namespace Detail {
struct FieldProbe {
    template <class T>
    void operator()(std::string_view, T&) {}
};
// Lists the field names of a record.
struct FieldNames {
    std::vector<std::string_view> names;
    template <class T>
    void operator()(std::string_view key, T&) {
        names.push_back(key);
    }
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V, class C, class A>
struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T>
struct IsUniquePtr : std::false_type {};
template <class T>
struct IsUniquePtr<std::unique_ptr<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class>
inline constexpr bool kUnsupported = false;
}  // namespace Detail

// A data record: a class that lists its fields once,
//   template <class V> void Fields(V& v) { Base::Fields(v); v("id", id); v("width", width); }
// Every reader, checker or writer of data files walks that one list.
template <class T>
concept DataRecord = std::is_class_v<T> && requires(T& record, Detail::FieldProbe& probe) {
    record.Fields(probe);
};

// Reads JSON values into data records by their field lists, with the conventions of the
// game's data files:
//  - keys are case-sensitive field names; unknown keys are ignored; absent keys keep the
//    value already in the field (the constructor's default, or an earlier read);
//  - a number field takes a JSON number, a boolean true/false, a string a JSON string;
//  - an enumeration takes a value name (exact case) or the value's number;
//  - a list takes an array; existing entries are filled in place by position, further
//    elements are appended, entries beyond the array stay;
//  - a dictionary keyed by an enumeration takes an object keyed by value names, or an array
//    of {"Key": ..., "Value": ...} objects; keys starting with "$" are skipped; each entry
//    replaces the value under its key and other keys stay;
//  - a record held by pointer may be null; a polymorphic one names its class in "$type"
//    ("Namespace.ClassName"), which must be the declared class or derived from it; without
//    "$type" it is the declared class, which then must not be abstract;
//  - "$ref" (references between records) is refused; "$id", "$version" and "$content" are
//    reserved and never read as fields.
// Every problem is collected with its JSON path; reading goes on after a problem so that one
// pass reports them all. A caller that needs the record trusts it only when there is none.
class JsonReader {
public:
    explicit JsonReader(std::string file = {}) : file_(std::move(file)) {}

    // Parses a whole text, comments allowed. On a syntax error records it and returns nothing.
    std::optional<nlohmann::json> Parse(std::string_view text);

    // Reads the top value of a file into record.
    template <DataRecord T>
    void ReadRoot(const nlohmann::json& json, T& record) {
        if (json.is_null()) {
            Problem(fmt::format("the file holds null, not a {} record", RecordName<T>()));
            return;
        }
        Read(json, record);
    }

    // Parses text and reads it as a T made by its constructor.
    template <DataRecord T>
    static ReadResult<T> ReadText(std::string_view text, std::string file) {
        JsonReader reader(std::move(file));
        ReadResult<T> result;
        if (auto json = reader.Parse(text)) reader.ReadRoot(*json, result.value);
        result.problems = reader.TakeProblems();
        return result;
    }

    // Reads a parsed value as a T made by its constructor. With unknownKeys, every key of a
    // record that names none of its fields is added there (the read itself ignores them).
    template <DataRecord T>
    static ReadResult<T> ReadJson(const nlohmann::json& json, std::string file,
                                  std::vector<DataProblem>* unknownKeys = nullptr) {
        JsonReader reader(std::move(file));
        reader.unknownKeys_ = unknownKeys;
        ReadResult<T> result;
        reader.ReadRoot(json, result.value);
        result.problems = reader.TakeProblems();
        return result;
    }

    // Every key that an object of the text repeats (the reader keeps the last one), with the
    // path of the repeated member. A text that does not parse gives none.
    static std::vector<DataProblem> DuplicateKeys(std::string_view text);

    // The visitor call inside a record's Fields(): reads member `key` of the object being read.
    template <class T>
    void operator()(std::string_view key, T& field) {
        const nlohmann::json* member = FindMember(*object_, key);
        if (!member) return;
        PathScope scope(*this, key);
        Read(*member, field);
    }

    const std::string& File() const { return file_; }
    const std::vector<DataProblem>& Problems() const { return problems_; }
    std::vector<DataProblem> TakeProblems() { return std::move(problems_); }

private:
    class PathScope {
    public:
        PathScope(JsonReader& reader, std::string_view token);
        PathScope(JsonReader& reader, std::size_t index);
        ~PathScope() { reader_.path_.resize(length_); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        JsonReader& reader_;
        std::size_t length_;
    };

    template <class T>
    void Read(const nlohmann::json& json, T& out) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                      std::is_same_v<T, std::string>) {
            ReadScalar(json, out);
        } else if constexpr (std::is_enum_v<T>) {
            static_assert(DescribedEnum<T>, "an enumeration in a data record needs DescribeEnum()");
            if (auto number = ReadEnumNumber(json, DescriptionOf<T>())) out = static_cast<T>(*number);
        } else if constexpr (Detail::IsOptional<T>::value) {
            if (json.is_null()) {
                out.reset();
                return;
            }
            if (!out) out.emplace();
            Read(json, *out);
        } else if constexpr (Detail::IsVector<T>::value) {
            ReadList(json, out);
        } else if constexpr (Detail::IsMap<T>::value) {
            ReadDictionary(json, out);
        } else if constexpr (Detail::IsUniquePtr<T>::value) {
            ReadPointer(json, out);
        } else if constexpr (DataRecord<T>) {
            ReadRecord(json, out);
        } else {
            static_assert(Detail::kUnsupported<T>, "this field type cannot be read from a data file");
        }
    }

    template <class T, class A>
    void ReadList(const nlohmann::json& json, std::vector<T, A>& out) {
        if (!json.is_array()) {
            Expected("an array", json);
            return;
        }
        std::size_t index = 0;
        for (const auto& element : json) {
            PathScope scope(*this, index);
            if (index < out.size()) {
                Read(element, out[index]);
            } else {
                T value{};
                Read(element, value);
                out.push_back(std::move(value));
            }
            ++index;
        }
    }

    template <class K, class V, class C, class A>
    void ReadDictionary(const nlohmann::json& json, std::map<K, V, C, A>& out) {
        static_assert(DescribedEnum<K>, "data-file dictionaries are keyed by an enumeration");
        const EnumDescription keys = DescriptionOf<K>();
        if (json.is_object()) {
            if (RefusedReference(json)) return;
            for (const auto& [name, element] : json.items()) {
                if (name.starts_with('$')) continue;
                PathScope scope(*this, name);
                const auto* key = keys.FindName(name);
                if (!key) {
                    UnknownName(keys, name);
                    continue;
                }
                V value{};
                Read(element, value);
                out[static_cast<K>(key->number)] = std::move(value);
            }
        } else if (json.is_array()) {
            std::size_t index = 0;
            for (const auto& element : json) {
                PathScope scope(*this, index++);
                const nlohmann::json* keyJson = nullptr;
                const nlohmann::json* valueJson = nullptr;
                if (!KeyValueMembers(element, keyJson, valueJson)) continue;
                if (keyJson->is_string() && keyJson->get_ref<const std::string&>().starts_with('$')) continue;
                std::optional<std::int32_t> number;
                {
                    PathScope keyScope(*this, std::string_view("Key"));
                    number = ReadEnumNumber(*keyJson, keys);
                }
                if (!number) continue;
                PathScope valueScope(*this, std::string_view("Value"));
                V value{};
                Read(*valueJson, value);
                out[static_cast<K>(*number)] = std::move(value);
            }
        } else {
            Expected("an object or an array of Key/Value objects", json);
        }
    }

    template <class B>
    void ReadPointer(const nlohmann::json& json, std::unique_ptr<B>& out) {
        if (json.is_null()) {
            out.reset();
            return;
        }
        if constexpr (!std::is_polymorphic_v<B>) {
            if (!out) out = std::make_unique<B>();
            ReadRecord(json, *out);
        } else {
            using Known = KnownRecordTypesFor<B>;
            static_assert(!std::is_same_v<Known, NoRecordTypes>,
                          "a polymorphic record's namespace must declare KnownRecordTypes()");
            if (!json.is_object()) {
                Expected("an object or null", json);
                return;
            }
            const nlohmann::json* tag = FindMember(json, "$type");
            if (!tag) {
                if constexpr (std::is_abstract_v<B>) {
                    Problem(fmt::format("no \"$type\": {} is abstract, name one of its kinds ({})", RecordName<B>(),
                                        KindList<B>(Known{})));
                } else {
                    if (!out || typeid(*out) != typeid(B)) out = std::make_unique<B>();
                    ReadFields(json, *out);
                }
                return;
            }
            if (!tag->is_string()) {
                TagProblem(fmt::format("expected a type name, found {}", KindOf(*tag)));
                return;
            }
            const std::string& name = tag->get_ref<const std::string&>();
            const bool known = AnyRecordType(Known{}, [&]<class T>(std::type_identity<T>) {
                if (T::kTypeName != name) return false;
                if constexpr (!std::is_base_of_v<B, T>) {
                    TagProblem(fmt::format("{} is not a kind of {} (expected one of {})", name, RecordName<B>(),
                                           KindList<B>(Known{})));
                } else if constexpr (std::is_abstract_v<T>) {
                    TagProblem(fmt::format("{} is abstract (expected one of {})", name, KindList<B>(Known{})));
                } else {
                    if (!out || typeid(*out) != typeid(T)) out = std::make_unique<T>();
                    ReadFields(json, static_cast<T&>(*out));
                }
                return true;
            });
            if (!known) {
                TagProblem(
                    fmt::format("unknown type \"{}\" (expected one of {})", Shorten(name), KindList<B>(Known{})));
            }
        }
    }

    template <class T>
    void ReadRecord(const nlohmann::json& json, T& record) {
        if (!json.is_object()) {
            Expected(json.is_null() ? "a record (this value cannot be null)" : "an object", json);
            return;
        }
        if (const nlohmann::json* tag = FindMember(json, "$type")) {
            if (!tag->is_string()) {
                TagProblem(fmt::format("expected a type name, found {}", KindOf(*tag)));
                return;
            }
            const std::string& name = tag->get_ref<const std::string&>();
            if (name != RecordName<T>()) {
                TagProblem(
                    fmt::format("\"{}\" cannot stand here: this value is always a {}", Shorten(name), RecordName<T>()));
                return;
            }
        }
        ReadFields(json, record);
    }

    template <class T>
    void ReadFields(const nlohmann::json& json, T& record) {
        if (RefusedReference(json)) return;
        const nlohmann::json* outer = object_;
        object_ = &json;
        record.Fields(*this);
        object_ = outer;
        if (unknownKeys_) {
            Detail::FieldNames fields;
            record.Fields(fields);
            NoteUnknownKeys(json, fields.names);
        }
    }

    template <class T>
    static std::string_view RecordName() {
        if constexpr (NamedRecordType<T>) {
            return T::kTypeName;
        } else {
            return "record";
        }
    }

    template <class B, class... Types>
    static std::string KindList(RecordTypeList<Types...>) {
        std::string text;
        auto add = [&]<class T>(std::type_identity<T>) {
            if constexpr (std::is_base_of_v<B, T> && !std::is_abstract_v<T>) {
                if (!text.empty()) text += ", ";
                text += T::kTypeName;
            }
        };
        (add(std::type_identity<Types>{}), ...);
        return text;
    }

    static const nlohmann::json* FindMember(const nlohmann::json& object, std::string_view key);
    static std::string Shorten(std::string_view text);
    static std::string KindOf(const nlohmann::json& json);

    void ReadScalar(const nlohmann::json& json, bool& out);
    void ReadScalar(const nlohmann::json& json, int& out);
    void ReadScalar(const nlohmann::json& json, float& out);
    void ReadScalar(const nlohmann::json& json, std::string& out);
    std::optional<std::int32_t> ReadEnumNumber(const nlohmann::json& json, const EnumDescription& values);
    bool KeyValueMembers(const nlohmann::json& element, const nlohmann::json*& key, const nlohmann::json*& value);
    bool RefusedReference(const nlohmann::json& object);
    void UnknownName(const EnumDescription& values, std::string_view name);
    void Expected(std::string_view what, const nlohmann::json& found);
    void Problem(std::string reason);
    void TagProblem(std::string reason);
    void NoteUnknownKeys(const nlohmann::json& object, const std::vector<std::string_view>& fields);

    std::string file_;
    std::string path_;
    const nlohmann::json* object_ = nullptr;
    std::vector<DataProblem> problems_;
    std::vector<DataProblem>* unknownKeys_ = nullptr;
};

}  // namespace Quillfen::Core
