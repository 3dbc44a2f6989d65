#pragma once
// A map that content and JSON can hold: while stored it is two parallel
// arrays, "_keys" and "_values"; in use it is a hash map, made on first need.
// Until something is added, every query answers as an empty map would.
// Nothing here throws: a missing key is an empty answer, never an error.
#include "presentation/DrawableDictionary.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

template <class TKey, class TValue> class SerializableDictionaryBase : public DrawableDictionary {
  public:
    using Map = std::unordered_map<TKey, TValue>;
    using Pair = std::pair<const TKey, TValue>;

    int Count() const { return dict_ ? static_cast<int>(dict_->size()) : 0; }
    bool IsReadOnly() const { return false; }

    void Add(const TKey& key, const TValue& value) { Live().emplace(key, value); }
    bool ContainsKey(const TKey& key) const { return dict_ && dict_->contains(key); }
    bool Remove(const TKey& key) { return dict_ && dict_->erase(key) > 0; }
    void Clear() {
        if (dict_) dict_->clear();
    }
    bool TryGetValue(const TKey& key, TValue& value) const {
        if (dict_) {
            if (auto it = dict_->find(key); it != dict_->end()) {
                value = it->second;
                return true;
            }
        }
        value = TValue{};
        return false;
    }
    // The indexer: reading an absent key gives nothing, writing creates it.
    std::optional<TValue> Get(const TKey& key) const {
        TValue value;
        if (TryGetValue(key, value)) return value;
        return std::nullopt;
    }
    void Set(const TKey& key, const TValue& value) { Live()[key] = value; }
    std::vector<TKey> Keys() {
        std::vector<TKey> keys;
        for (const auto& [k, v] : Live())
            keys.push_back(k);
        return keys;
    }

    // The pair-collection side: a pair counts only when its value matches too.
    void AddPair(const Pair& pair) { Add(pair.first, pair.second); }
    bool ContainsPair(const Pair& pair) const {
        TValue value;
        return TryGetValue(pair.first, value) && value == pair.second;
    }
    bool RemovePair(const Pair& pair) { return ContainsPair(pair) && Remove(pair.first); }
    // Copies every pair into `out` from `index` on, growing it when short.
    void CopyTo(std::vector<std::pair<TKey, TValue>>& out, std::size_t index) const {
        if (!dict_) return;
        if (out.size() < index + dict_->size()) out.resize(index + dict_->size());
        for (const auto& [k, v] : *dict_)
            out[index++] = {k, v};
    }

    auto begin() const { return dict_ ? dict_->cbegin() : Empty().cbegin(); }
    auto end() const { return dict_ ? dict_->cend() : Empty().cend(); }

    // Before writing: the arrays take the map's pairs, or are absent for an
    // absent or empty map.
    void OnBeforeSerialize() {
        keys_.reset();
        values_.reset();
        if (!dict_ || dict_->empty()) return;
        keys_.emplace();
        values_.emplace();
        for (const auto& [k, v] : *dict_) {
            keys_->push_back(k);
            values_->push_back(v);
        }
    }
    // After reading: with both arrays there, the map is rebuilt from them; a
    // key listed twice keeps its last value, a key past the end of the
    // values gets the default value. The arrays are dropped either way.
    void OnAfterDeserialize() {
        if (keys_ && values_) {
            if (dict_)
                dict_->clear();
            else
                dict_.emplace(keys_->size());
            for (std::size_t i = 0; i < keys_->size(); ++i)
                (*dict_)[(*keys_)[i]] = i < values_->size() ? (*values_)[i] : TValue{};
        }
        keys_.reset();
        values_.reset();
    }

    // Reads the stored form from a JSON object (other members are ignored)
    // and rebuilds the map. False, with nothing changed, when `json` is not an
    // object or an array holds an entry of the wrong type.
    bool ReadJson(const nlohmann::json& json) {
        if (!json.is_object()) return false;
        std::optional<std::vector<TKey>> keys;
        std::optional<std::vector<TValue>> values;
        if (!ReadArray(json, "_keys", keys) || !ReadArray(json, "_values", values)) return false;
        keys_ = std::move(keys);
        values_ = std::move(values);
        OnAfterDeserialize();
        return true;
    }
    nlohmann::json WriteJson() {
        OnBeforeSerialize();
        nlohmann::json out = nlohmann::json::object();
        out["_keys"] = keys_ ? nlohmann::json(*keys_) : nlohmann::json(nullptr);
        out["_values"] = values_ ? nlohmann::json(*values_) : nlohmann::json(nullptr);
        keys_.reset();
        values_.reset();
        return out;
    }

  private:
    Map& Live() {
        if (!dict_) dict_.emplace();
        return *dict_;
    }
    static const Map& Empty() {
        static const Map empty;
        return empty;
    }
    template <class T>
    static bool ReadArray(const nlohmann::json& json, const char* name, std::optional<std::vector<T>>& out) {
        const auto it = json.find(name);
        if (it == json.end() || it->is_null()) return true;
        if (!it->is_array()) return false;
        std::vector<T> items;
        for (const nlohmann::json& item : *it) {
            T value;
            if (!ReadItem(item, value)) return false;
            items.push_back(std::move(value));
        }
        out = std::move(items);
        return true;
    }
    template <class T> static bool ReadItem(const nlohmann::json& item, T& value) {
        if constexpr (std::is_same_v<T, std::string>) {
            if (!item.is_string()) return false;
        } else if constexpr (std::is_arithmetic_v<T>) {
            if (!item.is_number() && !item.is_boolean()) return false;
        }
        try {
            value = item.get<T>();
            return true;
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }

    std::optional<Map> dict_;
    std::optional<std::vector<TKey>> keys_;
    std::optional<std::vector<TValue>> values_;
};
