#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace Quillfen::Engine {

// Persistent integers and strings by key. Every write goes through at once.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Every stored key with its value, in key order.
    using Value = std::variant<int, std::string>;
    virtual std::map<std::string, Value> All() const = 0;
    // The writes between the two are kept as one: a store that commits every change
    // commits them together at the end (all or none). Pairs may nest; the outer one counts.
    virtual void BeginGroup() {}
    virtual void EndGroup() {}
};

// A group of writes for the life of the scope (see PreferenceStore::BeginGroup).
class PreferenceGroup {
public:
    explicit PreferenceGroup(PreferenceStore& store) : store_(store) { store_.BeginGroup(); }
    ~PreferenceGroup() { store_.EndGroup(); }
    PreferenceGroup(const PreferenceGroup&) = delete;
    PreferenceGroup& operator=(const PreferenceGroup&) = delete;

private:
    PreferenceStore& store_;
};

// For tests and simulations: nothing touches the disk.
class MemoryPreferenceStore final : public PreferenceStore {
public:
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::map<std::string, Value> All() const override { return values_; }

private:
    std::map<std::string, std::variant<int, std::string>> values_;
};

}  // namespace Quillfen::Engine
