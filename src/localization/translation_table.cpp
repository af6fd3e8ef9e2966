/*
 * Parses translation tables, checks them and looks up texts in them. The load functions read a
 * file under a size limit and pass its text to the parse functions, which create a TableReader for
 * that one text. The reader parses the JSON while a RepeatedKeyFinder watches for repeated keys,
 * then walks the document from the top down to the single pairs. Both stages add to one list of
 * problems, and a table is returned only if that list is empty at the end.
 */
#include "localization/translation_table.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/json_depth.h"
#include "engine/base/json_reading.h"
#include "engine/base/quoted.h"
#include "engine/resources/story_file.h"

namespace localization {
namespace {

using nlohmann::json;
using Pointer = json::json_pointer;

std::string inQuotes(std::string_view text) {
  return engine::quoted(text);
}

// The parsed document keeps only the last of two equal keys, so repeats are caught while
// parsing. The walk follows the parser's events to know where each key sits.
class RepeatedKeyFinder final : public engine::JsonKeyWatcher {
 public:
  void opened(bool isArray) override { open(isArray); }
  void closed() override { levels_.pop_back(); }
  void key(const std::string& name) override {
    Level& level = levels_.back();
    // Kept after the check as well: a container opened next is the value of this key, and open()
    // builds its pointer from it.
    level.key = name;
    // The insert fails when this object already has the key. The same key in another object
    // belongs to another Level and does not clash.
    if (!level.keys.insert(level.key).second) {
      repeated_.push_back(Repeat{level.pointer / level.key, level.key});
    }
  }
  void value() override {
    // open() advances the index for nested containers, so this counts the plain elements. There is
    // no level when the whole document is a single plain value.
    if (!levels_.empty() && levels_.back().isArray) ++levels_.back().nextIndex;
  }

  struct Repeat {
    Pointer pointer;
    std::string key;
  };
  const std::vector<Repeat>& repeated() const { return repeated_; }

 private:
  struct Level {
    Pointer pointer;
    bool isArray = false;
    std::size_t nextIndex = 0;
    std::set<std::string> keys;
    std::string key;
  };

  void open(bool isArray) {
    Pointer pointer;
    if (!levels_.empty()) {
      Level& parent = levels_.back();
      // The child takes the parent's current index and the parent moves on: after two pairs in the
      // English list, the next one opens at /languages/english/2. This has to happen before the
      // push_back below, which may move the levels and leave the parent reference dangling.
      pointer = parent.isArray ? parent.pointer / parent.nextIndex++ : parent.pointer / parent.key;
    }
    levels_.push_back(Level{std::move(pointer), isArray, 0, {}, {}});
  }

  // The containers still open, outermost first.
  std::vector<Level> levels_;
  std::vector<Repeat> repeated_;
};

std::string languageList() {
  std::string list;
  for (std::string_view key : kLanguageKeys) {
    if (!list.empty()) list += ", ";
    list += key;
  }
  return list;
}

// Reads on past each problem so that all of them are reported at once.
class TableReader {
 public:
  TableReader(std::string_view fileName, std::vector<std::string> languages)
      : file_(fileName), languages_(std::move(languages)) {}

  engine::Result<TranslationTable> read(std::string_view jsonText) {
    RepeatedKeyFinder finder;
    json document;
    try {
      document = engine::parseJsonLinear(jsonText, &finder);
    } catch (const json::parse_error& error) {
      // Without a document there is nothing more to check, so this is the only problem reported;
      // repeated keys seen before the failure are dropped.
      fail(Pointer{},
           "not valid JSON (stopped at byte " + std::to_string(error.byte) + "): " + error.what());
      return report();
    } catch (const engine::JsonTooDeep&) {
      fail(Pointer{}, engine::jsonTooDeepMessage());
      return report();
    } catch (const json::exception& error) {
      fail(Pointer{}, std::string("not valid JSON: ") + error.what());
      return report();
    }
    for (const auto& repeat : finder.repeated())
      fail(repeat.pointer, "the key " + inQuotes(repeat.key) + " appears twice");
    TranslationTable table = readDocument(document);
    if (!problems_.empty()) return report();
    return table;
  }

 private:
  void fail(const Pointer& pointer, const std::string& message) {
    // The root pointer prints as an empty string, which would leave a gap between two colons.
    if (pointer.empty()) {
      problems_.push_back(file_ + ": " + message);
    } else {
      problems_.push_back(file_ + ": " + pointer.to_string() + ": " + message);
    }
  }

  engine::Error report() const {
    std::string text;
    for (const std::string& problem : problems_) text += (text.empty() ? "" : "\n") + problem;
    return engine::Error{text};
  }

  // A wrong shape at the top or under "languages" ends the walk, as nothing below it can be read.
  // Unknown keys are noted and the walk goes on.
  TranslationTable readDocument(const json& document) {
    const Pointer languagesAt = Pointer{} / "languages";
    TranslationTable table;
    if (!document.is_object()) {
      fail(Pointer{}, "the document must be an object holding \"languages\"");
      return table;
    }
    for (const auto& [key, value] : document.items()) {
      if (key != "languages")
        fail(Pointer{} / key, "unknown key; the document holds only \"languages\"");
    }
    const auto languages = document.find("languages");
    if (languages == document.end()) {
      fail(Pointer{}, "\"languages\" is missing");
      return table;
    }
    if (!languages->is_object()) {
      fail(languagesAt, "must be an object from language key to a list of [id, text] pairs");
      return table;
    }
    for (const auto& [key, value] : languages->items()) {
      // Compared with all five known keys rather than with languages_, so an English-only book may
      // carry a French list. That list is then neither read nor returned.
      if (std::find(kLanguageKeys.begin(), kLanguageKeys.end(), key) == kLanguageKeys.end())
        fail(languagesAt / key, "unknown language; the languages are " + languageList());
    }
    // Turns false when a language is absent or has a bad entry. Comparing ids then would report
    // some as missing that were merely not read.
    bool complete = true;
    for (std::string_view language : languages_) {
      const auto assignments = languages->find(language);
      if (assignments == languages->end()) {
        fail(languagesAt, "the language " + inQuotes(language) + " is missing");
        complete = false;
        continue;
      }
      // The subscript creates the language's entry before it is filled, so even an empty list
      // leaves an entry for the at() calls in compareIds.
      if (!readLanguage(*assignments, language, languagesAt, table[std::string(language)]))
        complete = false;
    }
    // Ids are compared only between languages read in full.
    if (complete) compareIds(table);
    return table;
  }

  // Fills texts from one language's list and returns true only if every entry was a valid pair. A
  // bad entry is reported and skipped, and an empty list counts as valid.
  bool readLanguage(const json& assignments, std::string_view language, const Pointer& languagesAt,
                    LanguageTexts& texts) {
    const Pointer at = languagesAt / std::string(language);
    if (!assignments.is_array()) {
      fail(at, "must be a list of [id, text] pairs");
      return false;
    }
    bool allPairs = true;
    for (std::size_t index = 0; index < assignments.size(); ++index) {
      const json& pair = assignments[index];
      const Pointer pairAt = at / index;
      bool whole = false;
      // The order of these tests matters: the size is checked before elements 0 and 1 are touched,
      // and the type before get_ref, which throws on a value that is not a string.
      if (!pair.is_array() || pair.size() != 2) {
        fail(pairAt, "must be a pair [id, text]");
      } else if (!pair[0].is_string()) {
        fail(pairAt / std::size_t{0}, "the id must be a string");
      } else if (!pair[1].is_string()) {
        fail(pairAt / std::size_t{1}, "the text must be a string");
      } else if (pair[0].get_ref<const std::string&>().empty()) {
        fail(pairAt / std::size_t{0}, "the id must not be empty");
      } else {
        whole = true;
      }
      if (!whole) {
        allPairs = false;
        continue;
      }
      const std::string& id = pair[0].get_ref<const std::string&>();
      // The last text wins, but the first position is kept. If an id stands at indexes 1 and 2 of
      // the English list, the text comes from index 2 and messages point at
      // /languages/english/1/0.
      texts.insert_or_assign(id, pair[1].get<std::string>());
      firstAssignment_.try_emplace(std::pair(std::string(language), id), pairAt / std::size_t{0});
    }
    return allPairs;
  }

  // Every id missing from some languages, once, naming all of them.
  void compareIds(const TranslationTable& table) {
    // With English holding A and B, French A and C, and German A and B, B is held first by English
    // and missing from French, while C is held first by French and missing from English and
    // German.
    std::map<std::string, std::string, std::less<>> firstHolder;  // id -> first language
    for (std::string_view language : languages_)
      for (const auto& [id, text] : table.at(std::string(language)))
        firstHolder.try_emplace(id, std::string(language));
    for (const auto& [id, holder] : firstHolder) {
      std::vector<std::string> missing;
      for (std::string_view language : languages_)
        if (!table.at(std::string(language)).contains(id)) missing.emplace_back(language);
      if (missing.empty()) continue;
      std::string list;
      // Three missing languages are joined as "x, y and z": nothing before the first, a comma
      // before the second and "and" before the last.
      for (std::size_t i = 0; i < missing.size(); ++i)
        list += (i == 0 ? "" : i + 1 == missing.size() ? " and " : ", ") + inQuotes(missing[i]);
      // A missing id has no place of its own in the file, so the message points at its first
      // assignment in the language that holds it.
      fail(assignedAt(holder, id), "the id " + inQuotes(id) + " is missing from " + list +
                                       "; every language holds the same ids");
    }
  }

  // at() finds an entry for any id taken from the table, because readLanguage records the position
  // together with the text.
  const Pointer& assignedAt(const std::string& language, const std::string& id) const {
    return firstAssignment_.at(std::pair(language, id));
  }

  std::string file_;
  // The languages the book has: each must be in the table, with the same ids.
  std::vector<std::string> languages_;
  std::vector<std::string> problems_;
  // Where each (language, id) is first assigned, for messages about the id.
  std::map<std::pair<std::string, std::string>, Pointer> firstAssignment_;
};

}  // namespace

engine::Result<TranslationTable> parseTranslationTable(std::string_view jsonText,
                                                       std::string_view fileName) {
  return parseTranslationTable(jsonText, fileName, {kLanguageKeys.begin(), kLanguageKeys.end()});
}

engine::Result<TranslationTable> parseTranslationTable(std::string_view jsonText,
                                                       std::string_view fileName,
                                                       std::vector<std::string> languages) {
  // A new reader for each call, since its problems and positions are never cleared.
  return TableReader(fileName, std::move(languages)).read(jsonText);
}

engine::Result<TranslationTable> loadTranslationTable(const std::filesystem::path& file) {
  return loadTranslationTable(file, file.string());
}

engine::Result<TranslationTable> loadTranslationTable(const std::filesystem::path& file,
                                                      std::string_view nameInErrors) {
  auto text = engine::readLimitedFile(file, nameInErrors, engine::kTranslationTableLimit);
  if (!text) return text.error();
  // Takes the overload without a language list, so a table loaded this way must hold all five
  // languages.
  return parseTranslationTable(text.value(), nameInErrors);
}

// Both keys must match exactly, and a missing language does not fall back to English. The text is
// returned as a copy, so it stays valid after the table is gone.
engine::Result<std::string> resolve(const TranslationTable& table, std::string_view language,
                                    std::string_view id) {
  const auto texts = table.find(language);
  if (texts == table.end()) {
    return engine::Error{"no texts for the language " + inQuotes(language)};
  }
  const auto text = texts->second.find(id);
  if (text == texts->second.end()) {
    return engine::Error{"no text with the id " + inQuotes(id) + " in " + inQuotes(language)};
  }
  return text->second;
}

}  // namespace localization
