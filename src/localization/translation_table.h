#pragma once

// The translation table: every narration and dialogue text of a story in its five languages,
// keyed by text id. It is story content, read from the story's Resources/Translations.json.
//
// File format (UTF-8 JSON):
//
//   {
//     "languages": {
//       "english":    [["WELCOME-TO-THE", "Welcome to the Toy Emporium!"],
//                      ["TAP-THE-BEAR", "Tap the bear."],
//                      ["TAP-THE-BEAR", "Tap the bear to say hello."]],
//       "french":     [...],
//       "german":     [...],
//       "spanish":    [...],
//       "portuguese": [...]
//     }
//   }
//
// Each language holds an ordered list of assignments, each a pair [text id, text]. The list is
// applied in order, so an id assigned twice keeps the text assigned last. The rules, each checked
// when the file is read:
// - the document is an object holding only "languages"; no key appears twice in one object;
// - "languages" holds exactly the keys "english", "french", "german", "spanish", "portuguese";
// - every assignment is a pair of strings, and the id is not empty;
// - all five languages hold the same set of distinct ids.
// Texts are kept byte for byte: curly apostrophes, the ellipsis character, no-break spaces and
// tabs (written "\t" in JSON) come out as written. Writing a no-break space as "\u00a0" keeps it
// visible in the file.
//
// A file that breaks rules gives one error listing every problem, one per line, each naming the
// file and the JSON pointer of the bad place (or, for text that is not JSON at all, the byte
// where reading stopped). An id missing from some languages is one problem naming them all.
// Nothing is thrown.

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/result.h"

namespace localization {

// Text id to text, for one language.
using LanguageTexts = std::map<std::string, std::string, std::less<>>;
// Language key to that language's texts.
using TranslationTable = std::map<std::string, LanguageTexts, std::less<>>;

// The language keys, in the order the table is built.
inline constexpr std::array<std::string_view, 5> kLanguageKeys{"english", "french", "german",
                                                               "spanish", "portuguese"};

// Where a story keeps its table, relative to the story's folder.
inline constexpr std::string_view kTranslationsFile = "Resources/Translations.json";

// Reads a table from its JSON text; fileName names it in errors. Each line of an error reads
// "<file>: <JSON pointer>: <what is wrong>", or "<file>: <what is wrong>" when it concerns the
// whole document.
engine::Result<TranslationTable> parseTranslationTable(std::string_view jsonText,
                                                       std::string_view fileName);
// The same for a book of only `languages` (see book_languages.h): those must be there, each
// with the same ids; the table may hold others too.
engine::Result<TranslationTable> parseTranslationTable(std::string_view jsonText,
                                                       std::string_view fileName,
                                                       std::vector<std::string> languages);

// Reads a table from a file, named in errors by its path.
engine::Result<TranslationTable> loadTranslationTable(const std::filesystem::path& file);

// Reads a table from a file, named in errors as nameInErrors ("Resources/Translations.json").
engine::Result<TranslationTable> loadTranslationTable(const std::filesystem::path& file,
                                                      std::string_view nameInErrors);

// The text of id in language. A missing language gives the error "no texts for the language
// "<language>"", a missing id "no text with the id "<id>" in "<language>"".
engine::Result<std::string> resolve(const TranslationTable& table, std::string_view language,
                                    std::string_view id);

}  // namespace localization
