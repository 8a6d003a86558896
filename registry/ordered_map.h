#pragma once
// A map from text keys that keeps its insertion order and finds by hash.
// Filled once while the registry is built; never changed afterwards.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

template <class V>
class InsertionOrderedMap {
public:
    struct Entry {
        std::string key;
        V value;
    };

    // Keeps the first value of a key: false when the key was already there.
    bool insert(std::string key, V value) {
        if (find(key)) return false;
        entries_.push_back(Entry{std::move(key), std::move(value)});
        hashes_.push_back(hashOf(entries_.back().key));
        if (entries_.size() * 2 > slots_.size()) rehash(slots_.empty() ? 8 : slots_.size() * 2);
        else place(entries_.size() - 1);
        return true;
    }

    const V* find(std::string_view key) const {
        // The constructor maps hold one or two keys: comparing beats hashing.
        if (entries_.size() <= kScanLimit) {
            for (const Entry& e : entries_)
                if (e.key == key) return &e.value;
            return nullptr;
        }
        // Open addressing over a power-of-two table at most half full.
        const size_t h = hashOf(key);
        const size_t mask = slots_.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const uint32_t s = slots_[i];
            if (s == 0) return nullptr;
            // Most probes that miss differ in the hash: no text comparison.
            if (hashes_[s - 1] == h && entries_[s - 1].key == key) return &entries_[s - 1].value;
        }
    }

    bool contains(std::string_view key) const { return find(key) != nullptr; }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const Entry& at(size_t i) const { return entries_.at(i); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    static constexpr size_t kScanLimit = 4;

    void rehash(size_t capacity) {
        slots_.assign(capacity, 0);
        for (size_t i = 0; i < entries_.size(); ++i) place(i);
    }
    void place(size_t index) {
        const size_t mask = slots_.size() - 1;
        size_t i = hashes_[index] & mask;
        while (slots_[i] != 0) i = (i + 1) & mask;
        slots_[i] = static_cast<uint32_t>(index + 1);
    }

    static size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }

    // Values are handed out by address: nothing is inserted once the
    // registry is built, and moving the map keeps the elements in place.
    std::vector<Entry> entries_;
    std::vector<size_t> hashes_;
    std::vector<uint32_t> slots_;  // entry index + 1; 0 is empty
};

}  // namespace morvane
