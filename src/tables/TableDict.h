#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QuendraTable {

struct TableKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    std::size_t operator()(std::int32_t key) const { return std::hash<std::int32_t>{}(key); }
};

// One table's rows by key. Lookups are O(1) by exact key (ordinal for strings). Iteration runs in
// the order the keys were first stored; storing under a key that exists replaces the row in place,
// so a table's own order survives duplicates (the A/B manager walks the A/B table in this order).
template <class K, class V>
class TableDict {
public:
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    std::size_t size() const { return mEntries.size(); }
    bool empty() const { return mEntries.empty(); }
    const_iterator begin() const { return mEntries.begin(); }
    const_iterator end() const { return mEntries.end(); }

    template <class Key>
    const V* Find(const Key& key) const {
        auto it = mIndex.find(key);
        return it == mIndex.end() ? nullptr : &mEntries[it->second].second;
    }
    template <class Key>
    bool ContainsKey(const Key& key) const {
        return mIndex.find(key) != mIndex.end();
    }

    void Set(K key, V value) {
        auto [it, inserted] = mIndex.try_emplace(key, static_cast<std::uint32_t>(mEntries.size()));
        if (!inserted) {
            mEntries[it->second].second = std::move(value);
            return;
        }
        mEntries.emplace_back(std::move(key), std::move(value));
    }

    void Clear() {
        mEntries.clear();
        mIndex.clear();
    }

private:
    std::vector<value_type> mEntries;
    std::unordered_map<K, std::uint32_t, TableKeyHash, std::equal_to<>> mIndex;
};

}  // namespace QuendraTable
