/*
 * Keeps preferences in a map where each key holds either an int or a string. A write replaces the
 * old value together with its type, and a read falls back to the caller's default when the key is
 * absent or holds the other type.
 */
#include "engine/services/Preferences.h"

namespace Quillfen::Engine {

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // Nothing is converted: after SetString("a", "5"), GetInt("a", 7) returns 7, although
    // HasKey("a") is true.
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) { values_[key] = value; }

std::string MemoryPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : defaultValue;
}

void MemoryPreferenceStore::SetString(const std::string& key, const std::string& value) { values_[key] = value; }

bool MemoryPreferenceStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void MemoryPreferenceStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemoryPreferenceStore::DeleteAll() { values_.clear(); }

}  // namespace Quillfen::Engine
