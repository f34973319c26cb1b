/*
 * Passes preference calls to the page's store through small JavaScript functions. The class keeps
 * no values itself, so each read crosses to JavaScript. Typed reads first ask for the kind of the
 * stored value and fetch it only when the kind fits; text comes back in heap memory that CopyOut
 * turns into a std::string and frees.
 */
#include "engine/platform/web/WebPreferenceStore.h"

#include <emscripten.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

// The page's store (Module.quillfenStore, in the platform script) holds numbers for the
// integer values and strings for the text values. (JavaScript: clang-format keeps off.)
// clang-format off
EM_JS(int, quillfen_prefs_kind, (const char* key), {
    const v = Module.quillfenStore.get(UTF8ToString(key));
    return typeof v === 'number' ? 1 : typeof v === 'string' ? 2 : 0;
});
// The `| 0` makes the stored number a signed 32-bit integer: 2.7 is returned as 2.
EM_JS(int, quillfen_prefs_get_int, (const char* key), { return Module.quillfenStore.get(UTF8ToString(key)) | 0; });
// The caller owns the returned buffer and must free it. lengthBytesUTF8 does not count the
// terminating zero, hence the extra byte.
EM_JS(char*, quillfen_prefs_copy_string, (const char* key, int all), {
    const text = all ? JSON.stringify(Module.quillfenStore.all()) : String(Module.quillfenStore.get(UTF8ToString(key)));
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// Both forms of the value are passed each time; isText picks the one stored and the other is
// ignored.
EM_JS(void, quillfen_prefs_set, (const char* key, int isText, int number, const char* text), {
    Module.quillfenStore.set(UTF8ToString(key), isText ? UTF8ToString(text) : number);
});
EM_JS(void, quillfen_prefs_delete, (const char* key), { Module.quillfenStore.remove(UTF8ToString(key)); });
EM_JS(void, quillfen_prefs_clear, (), { Module.quillfenStore.clear(); });
EM_JS(void, quillfen_prefs_group, (int begin), {
    if (begin) Module.quillfenStore.beginGroup(); else Module.quillfenStore.endGroup();
});
// clang-format on

namespace Quillfen::Engine {

namespace {

std::string CopyOut(const std::string& key, bool all) {
    char* copy = quillfen_prefs_copy_string(key.c_str(), all ? 1 : 0);
    std::string text(copy);
    std::free(copy);
    return text;
}

}  // namespace

int WebPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    // A key that holds text gives defaultValue here, not a converted number.
    return quillfen_prefs_kind(key.c_str()) == 1 ? quillfen_prefs_get_int(key.c_str()) : defaultValue;
}

void WebPreferenceStore::SetInt(const std::string& key, int value) { quillfen_prefs_set(key.c_str(), 0, value, ""); }

std::string WebPreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return quillfen_prefs_kind(key.c_str()) == 2 ? CopyOut(key, false) : defaultValue;
}

void WebPreferenceStore::SetString(const std::string& key, const std::string& value) {
    quillfen_prefs_set(key.c_str(), 1, 0, value.c_str());
}

bool WebPreferenceStore::HasKey(const std::string& key) const { return quillfen_prefs_kind(key.c_str()) != 0; }

void WebPreferenceStore::DeleteKey(const std::string& key) { quillfen_prefs_delete(key.c_str()); }

void WebPreferenceStore::DeleteAll() { quillfen_prefs_clear(); }

std::map<std::string, PreferenceStore::Value> WebPreferenceStore::All() const {
    std::map<std::string, Value> values;
    // With exceptions off, malformed JSON gives a discarded value, which is no object, so the
    // result is an empty map.
    const auto all = nlohmann::json::parse(CopyOut("", true), nullptr, false);
    if (!all.is_object()) return values;
    for (const auto& [key, value] : all.items()) {
        // A fractional number such as 2.5 matches neither branch and is left out, though GetInt
        // would return 2 for it.
        if (value.is_number_integer()) {
            values[key] = value.get<int>();
        } else if (value.is_string()) {
            values[key] = value.get<std::string>();
        }
    }
    return values;
}

void WebPreferenceStore::BeginGroup() { quillfen_prefs_group(1); }

void WebPreferenceStore::EndGroup() { quillfen_prefs_group(0); }

}  // namespace Quillfen::Engine
