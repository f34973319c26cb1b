#pragma once
#include "engine/services/Preferences.h"

namespace Quillfen::Engine {

// Preferences of the game on a web page, kept by the page's store (the platform script):
// one IndexedDB record per key, loaded before the game starts. Every write (a group's
// writes as one) is first put in the page's local storage, synchronously, so a tab closed
// right after it still has it on the next visit, then committed to IndexedDB, which then
// drops the copy. Writes touch only their own keys, and are told to the game's other tabs
// on the same browser profile: two tabs never put back each other's older values.
// Reads ask the page's store, so a value another tab has written is read here too.
class WebPreferenceStore final : public PreferenceStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::map<std::string, Value> All() const override;
    void BeginGroup() override;
    void EndGroup() override;
};

}  // namespace Quillfen::Engine
