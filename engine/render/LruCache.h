#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace Quillfen::Engine {

// A map that forgets its least recently used entries once it holds more than
// `maxEntries` or `maxBytes`. `release` runs for every entry that leaves.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    using Release = std::function<void(const Key&, Value&)>;

    LruCache(size_t maxEntries, size_t maxBytes, Release release)
        : maxEntries_(maxEntries), maxBytes_(maxBytes), release_(std::move(release)) {}
    ~LruCache() { Clear(); }
    LruCache(const LruCache&) = delete;
    LruCache& operator=(const LruCache&) = delete;

    // The value, marked as just used; null when absent.
    Value* Get(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        entries_.splice(entries_.begin(), entries_, it->second);
        it->second->round = round_;
        return &it->second->value;
    }
    Value* Peek(const Key& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->value;
    }

    Value& Put(const Key& key, Value value, size_t bytes) {
        if (auto it = index_.find(key); it != index_.end()) Erase(it);
        entries_.push_front(Entry{key, std::move(value), bytes, round_});
        index_[key] = entries_.begin();
        bytes_ += bytes;
        // Never evict the entry just added.
        while ((entries_.size() > maxEntries_ || bytes_ > maxBytes_) && entries_.size() > 1) {
            auto last = std::prev(entries_.end());
            Erase(index_.find(last->key));
        }
        return entries_.front().value;
    }

    void Clear() {
        for (auto& e : entries_)
            if (release_) release_(e.key, e.value);
        entries_.clear();
        index_.clear();
        bytes_ = 0;
    }

    // Marks the start of a round of use (a frame); DropUnusedThisRound then
    // lets go of every entry that was neither looked up nor added since.
    void StartRound() { ++round_; }
    void DropUnusedThisRound() { DropUnusedThisRoundBeyond(0); }
    // The same, keeping the most recently used of them while all the entries
    // together hold at most `keepBytes`.
    void DropUnusedThisRoundBeyond(size_t keepBytes) {
        while (!entries_.empty() && entries_.back().round != round_ && bytes_ > keepBytes)
            Erase(index_.find(entries_.back().key));
    }

    template <class F>
    void ForEach(F f) {
        for (auto& e : entries_) f(e.key, e.value);
    }

    size_t size() const { return entries_.size(); }
    size_t bytes() const { return bytes_; }
    // A new byte limit; entries beyond it leave with the next Put.
    void SetMaxBytes(size_t maxBytes) { maxBytes_ = maxBytes; }

private:
    struct Entry {
        Key key;
        Value value;
        size_t bytes;
        uint64_t round = 0;
    };
    using Iter = typename std::list<Entry>::iterator;
    void Erase(typename std::unordered_map<Key, Iter, Hash>::iterator it) {
        Iter e = it->second;
        if (release_) release_(e->key, e->value);
        bytes_ -= e->bytes;
        index_.erase(it);
        entries_.erase(e);
    }

    size_t maxEntries_, maxBytes_;
    Release release_;
    std::list<Entry> entries_;
    std::unordered_map<Key, Iter, Hash> index_;
    size_t bytes_ = 0;
    uint64_t round_ = 0;
};

}  // namespace Quillfen::Engine
