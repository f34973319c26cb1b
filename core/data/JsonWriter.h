#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data/EnumDescription.h"
#include "core/data/JsonReader.h"
#include "core/data/RecordTypeList.h"

namespace Quillfen::Core {

// Writes data records as JSON by the same field lists the reader walks, so that what it writes
// reads back as the same record:
//  - keys in the order of the record's Fields(), which makes the files diff well;
//  - enumerations by name, dictionaries keyed by an enumeration as objects;
//  - a polymorphic record held by pointer names its class in "$type" first; null stays null;
//  - a nested record leaves out a field that still holds its default when the record says so
//    with `static bool OmitWhenDefault(std::string_view key)` (a cell's layer "None", say).
// Text() indents by one space, as the shipped level files are.
class JsonWriter {
public:
    using Json = nlohmann::ordered_json;

    template <DataRecord T>
    static Json Write(T& record) {
        Json out = Json::object();
        WriteFields(record, out, false);
        return out;
    }

    template <DataRecord T>
    static std::string Text(T& record) {
        return Write(record).dump(1) + "\n";
    }

    // The visitor call inside a record's Fields().
    template <class T>
    void operator()(std::string_view key, T& field) {
        if (omitDefaults_ && defaults_ && omit_ && omit_(key) && IsDefault(key, field)) return;
        (*out_)[std::string(key)] = Value(field);
    }

private:
    template <class T>
    static Json Value(T& field) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                      std::is_same_v<T, std::string>) {
            return Json(field);
        } else if constexpr (std::is_enum_v<T>) {
            const std::string_view name = EnumName(field);
            if (name.empty()) return Json(static_cast<std::int64_t>(field));
            return Json(std::string(name));
        } else if constexpr (Detail::IsOptional<T>::value) {
            return field ? Value(*field) : Json(nullptr);
        } else if constexpr (Detail::IsVector<T>::value) {
            Json list = Json::array();
            for (auto& element : field) list.push_back(Value(element));
            return list;
        } else if constexpr (Detail::IsMap<T>::value) {
            Json object = Json::object();
            for (auto& [key, value] : field) {
                const std::string_view name = EnumName(key);
                object[name.empty() ? std::to_string(static_cast<std::int64_t>(key)) : std::string(name)] =
                    Value(value);
            }
            return object;
        } else if constexpr (Detail::IsUniquePtr<T>::value) {
            return Pointer(field);
        } else if constexpr (DataRecord<T>) {
            Json object = Json::object();
            WriteFields(field, object, true);
            return object;
        } else {
            static_assert(Detail::kUnsupported<T>, "this field type cannot be written to a data file");
        }
    }

    template <class B>
    static Json Pointer(std::unique_ptr<B>& field) {
        if (!field) return Json(nullptr);
        if constexpr (!std::is_polymorphic_v<B>) {
            Json object = Json::object();
            WriteFields(*field, object, true);
            return object;
        } else {
            Json object = Json::object();
            AnyRecordType(KnownRecordTypesFor<B>{}, [&]<class T>(std::type_identity<T>) {
                if constexpr (std::is_base_of_v<B, T> && !std::is_abstract_v<T>) {
                    if (typeid(*field) != typeid(T)) return false;
                    object["$type"] = std::string(T::kTypeName);
                    WriteFields(static_cast<T&>(*field), object, true);
                    return true;
                } else {
                    return false;
                }
            });
            return object;
        }
    }

    template <class T>
    static void WriteFields(T& record, Json& out, bool nested) {
        JsonWriter writer;
        writer.out_ = &out;
        writer.omitDefaults_ = nested;
        if constexpr (requires(std::string_view k) { T::OmitWhenDefault(k); } && std::is_default_constructible_v<T>) {
            if (nested) {
                T defaults{};
                Json defaultsJson = Json::object();
                JsonWriter all;
                all.out_ = &defaultsJson;
                defaults.Fields(all);
                writer.defaults_ = &defaultsJson;
                writer.omit_ = [](std::string_view key) { return T::OmitWhenDefault(key); };
                record.Fields(writer);
                return;
            }
        }
        record.Fields(writer);
    }

    template <class T>
    bool IsDefault(std::string_view key, T& field) const {
        auto it = defaults_->find(std::string(key));
        return it != defaults_->end() && *it == Value(field);
    }

    Json* out_ = nullptr;
    bool omitDefaults_ = false;
    const Json* defaults_ = nullptr;
    bool (*omit_)(std::string_view) = nullptr;
};

}  // namespace Quillfen::Core
