#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/object/ref.h"
#include "engine/reflection/class_info.h"

// A map kept in story files as two parallel lists and turned into a map once, at run time.
// Loading a story file refuses lists of unequal length and repeated keys. For maps built in
// code, `Initialize` pairs entries up to the shorter list and keeps the first of repeated
// keys.
template <class Key, class Value>
class SerializableDictionary {
 public:
  using Record = SerializableDictionary;
  static constexpr const char* RecordName = "SerializableDictionary";

  std::vector<Key> keyList;
  std::vector<Value> valueList;
  bool alreadyInitialized = false;
  std::unordered_map<Key, Value> dictionary;

  // Builds `dictionary` from the lists the first time; later calls do nothing, even when the
  // lists have changed since.
  void Initialize() {
    if (alreadyInitialized) return;
    dictionary = {};
    const size_t count = std::min(keyList.size(), valueList.size());
    for (size_t i = 0; i < count; ++i) dictionary.emplace(keyList[i], valueList[i]);
    alreadyInitialized = true;
  }

  // The entry under `key`, or null when there is none.
  Value* find(const Key& key) {
    auto it = dictionary.find(key);
    return it == dictionary.end() ? nullptr : &it->second;
  }

  // Story files must keep the stored invariant: lists of equal length, no repeated key.
  static bool ValidateLoaded(const SerializableDictionary& map, engine::LoadContext& context) {
    if (map.keyList.size() != map.valueList.size()) {
      return context.fail("keyList has " + std::to_string(map.keyList.size()) +
                          " entries but valueList has " + std::to_string(map.valueList.size()));
    }
    // Each key's first entry; the first repeat is reported, against that first entry.
    std::unordered_map<Key, size_t> firstEntry;
    firstEntry.reserve(map.keyList.size());
    for (size_t i = 0; i < map.keyList.size(); ++i) {
      const auto [first, isNew] = firstEntry.try_emplace(map.keyList[i], i);
      if (!isNew) {
        auto scope = context.at("keyList");
        auto item = context.at(i);
        return context.fail("this key repeats entry " + std::to_string(first->second));
      }
    }
    return true;
  }

  static void DeclareFields(engine::FieldList<SerializableDictionary>& fields) {
    fields.template stored<&SerializableDictionary::keyList>("keyList")
        .template stored<&SerializableDictionary::valueList>("valueList")
        .template runtime<&SerializableDictionary::alreadyInitialized>("alreadyInitialized")
        .template runtime<&SerializableDictionary::dictionary>("dictionary");
  }
};

// One static table: reference name to engine object.
class StringObjectDictionary
    : public SerializableDictionary<std::string, engine::Ref<engine::Object>> {
 public:
  static constexpr const char* RecordName = "StringObjectDictionary";
};

// A sequence's static tables, keyed by event id.
class ObjectReferenceDictionary
    : public SerializableDictionary<std::string, StringObjectDictionary> {
 public:
  static constexpr const char* RecordName = "ObjectReferenceDictionary";
};
