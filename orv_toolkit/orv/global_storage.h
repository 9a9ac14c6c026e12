#pragma once

#include <map>
#include <mutex>
#include <utility>

namespace orv {

// Process-wide key/value store, one per combination of key and value type,
// guarded by its own mutex. Toolkit components read optional overrides from it
// ("image_logo" for the About box's logo, "custom_core_count" for the pool).
template <typename K, typename V, typename Map = std::map<K, V>>
class global_storage
{
public:
    static std::mutex& lock()
    {
        static std::mutex mutex;
        return mutex;
    }

    static Map& data()
    {
        static Map map;
        return map;
    }

    // The stored value, or default_value when the key has none.
    static V get(K const& key, V default_value)
    {
        std::lock_guard<std::mutex> guard(lock());
        Map& map = data();
        if (map.count(key))
            return map[key];
        return default_value;
    }

    // Stores (or replaces) the value of a key.
    static void set(K const& key, V value)
    {
        std::lock_guard<std::mutex> guard(lock());
        data()[key] = std::move(value);
    }

    // Removes the key, so that get() answers its default again.
    static void remove(K const& key)
    {
        std::lock_guard<std::mutex> guard(lock());
        data().erase(key);
    }
};

} // namespace orv
