/*
 * Turns a locale string into a supported language and an English name by searching a static table,
 * then maps languages to translation keys and log lines. deviceLanguage hands the first preferred
 * entry to languageFromLocale, which cuts it down to one word and compares that with the names and
 * codes of the rows. The functions share no mutable state, and the views in their results point at
 * string literals, so they stay valid after the input is gone. Other becomes English only in the
 * later mapping functions; the search itself keeps the two apart.
 */
#include "localization/system_language.h"

#include <array>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"

namespace localization {
namespace {

// One row of the search table. Rows are tried from top to bottom and the first match wins, so a
// code listed in two rows would only ever find the upper one. A row marked Other still supplies
// its own name: "it" gives Other with "Italian", not "Unknown".
struct KnownLanguage {
  SystemLanguage language;
  // Both matched against the input and returned to the caller, so it must point at text that lives
  // as long as the program.
  std::string_view name;
  // Two-letter code first, then three-letter and older codes; unused slots stay empty.
  std::array<std::string_view, 3> codes;
};

// The supported five, then others whose names the log can show.
constexpr std::array kKnownLanguages{
    KnownLanguage{SystemLanguage::English, "English", {"en", "eng", ""}},
    KnownLanguage{SystemLanguage::French, "French", {"fr", "fra", "fre"}},
    KnownLanguage{SystemLanguage::German, "German", {"de", "deu", "ger"}},
    KnownLanguage{SystemLanguage::Spanish, "Spanish", {"es", "spa", ""}},
    KnownLanguage{SystemLanguage::Portuguese, "Portuguese", {"pt", "por", ""}},
    KnownLanguage{SystemLanguage::Other, "Afrikaans", {"af", "afr", ""}},
    KnownLanguage{SystemLanguage::Other, "Arabic", {"ar", "ara", ""}},
    KnownLanguage{SystemLanguage::Other, "Basque", {"eu", "eus", "baq"}},
    KnownLanguage{SystemLanguage::Other, "Belarusian", {"be", "bel", ""}},
    KnownLanguage{SystemLanguage::Other, "Bulgarian", {"bg", "bul", ""}},
    KnownLanguage{SystemLanguage::Other, "Catalan", {"ca", "cat", ""}},
    KnownLanguage{SystemLanguage::Other, "Chinese", {"zh", "zho", "chi"}},
    KnownLanguage{SystemLanguage::Other, "Croatian", {"hr", "hrv", ""}},
    KnownLanguage{SystemLanguage::Other, "Czech", {"cs", "ces", "cze"}},
    KnownLanguage{SystemLanguage::Other, "Danish", {"da", "dan", ""}},
    KnownLanguage{SystemLanguage::Other, "Dutch", {"nl", "nld", "dut"}},
    KnownLanguage{SystemLanguage::Other, "Estonian", {"et", "est", ""}},
    KnownLanguage{SystemLanguage::Other, "Faroese", {"fo", "fao", ""}},
    KnownLanguage{SystemLanguage::Other, "Finnish", {"fi", "fin", ""}},
    KnownLanguage{SystemLanguage::Other, "Greek", {"el", "ell", "gre"}},
    KnownLanguage{SystemLanguage::Other, "Hebrew", {"he", "heb", "iw"}},
    KnownLanguage{SystemLanguage::Other, "Hindi", {"hi", "hin", ""}},
    KnownLanguage{SystemLanguage::Other, "Hungarian", {"hu", "hun", ""}},
    KnownLanguage{SystemLanguage::Other, "Icelandic", {"is", "isl", "ice"}},
    KnownLanguage{SystemLanguage::Other, "Indonesian", {"id", "ind", "in"}},
    KnownLanguage{SystemLanguage::Other, "Irish", {"ga", "gle", ""}},
    KnownLanguage{SystemLanguage::Other, "Italian", {"it", "ita", ""}},
    KnownLanguage{SystemLanguage::Other, "Japanese", {"ja", "jpn", ""}},
    KnownLanguage{SystemLanguage::Other, "Korean", {"ko", "kor", ""}},
    KnownLanguage{SystemLanguage::Other, "Latvian", {"lv", "lav", ""}},
    KnownLanguage{SystemLanguage::Other, "Lithuanian", {"lt", "lit", ""}},
    KnownLanguage{SystemLanguage::Other, "Norwegian", {"no", "nb", "nn"}},
    KnownLanguage{SystemLanguage::Other, "Polish", {"pl", "pol", ""}},
    KnownLanguage{SystemLanguage::Other, "Romanian", {"ro", "ron", "rum"}},
    KnownLanguage{SystemLanguage::Other, "Russian", {"ru", "rus", ""}},
    KnownLanguage{SystemLanguage::Other, "Serbian", {"sr", "srp", ""}},
    KnownLanguage{SystemLanguage::Other, "Slovak", {"sk", "slk", "slo"}},
    KnownLanguage{SystemLanguage::Other, "Slovenian", {"sl", "slv", ""}},
    KnownLanguage{SystemLanguage::Other, "Swedish", {"sv", "swe", ""}},
    KnownLanguage{SystemLanguage::Other, "Thai", {"th", "tha", ""}},
    KnownLanguage{SystemLanguage::Other, "Turkish", {"tr", "tur", ""}},
    KnownLanguage{SystemLanguage::Other, "Ukrainian", {"uk", "ukr", ""}},
    KnownLanguage{SystemLanguage::Other, "Vietnamese", {"vi", "vie", ""}},
    KnownLanguage{SystemLanguage::Other, "Welsh", {"cy", "cym", "wel"}},
};

// Bytes outside 'A' to 'Z' come back unchanged, so the bytes of a non-ASCII UTF-8 character match
// only themselves.
char lowerAscii(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// ASCII only: the process locale must not change how a locale name reads. Compares in place,
// since the sprite components ask for the language every frame.
bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
  // Keeps b[i] within bounds in the loop below, and stops "fr" from matching the start of "fra".
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerAscii(a[i]) != lowerAscii(b[i])) return false;
  }
  return true;
}

// Strips spaces and tabs from both ends. The result is a view into the caller's text, not a copy.
std::string_view trimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Text that is empty or all blanks has no first character to keep; without this return, substr
  // would be given npos as its start and throw.
  if (first == std::string_view::npos) return {};
  // For "  fr " the first kept index is 2 and the last is 3, so the length is 3 - 2 + 1 = 2.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Each cut keeps what stands before the first separator, or the whole text when there is none,
// because substr accepts npos as a length. "pt_BR.UTF-8:en" becomes "pt_BR.UTF-8", then "pt_BR",
// and the word compared is "pt". The region plays no part, so "pt_PT" gives the same result.
DeviceLanguage languageFromLocale(std::string_view value) {
  value = trimSpaces(value);
  value = value.substr(0, value.find(':'));
  value = value.substr(0, value.find_first_of(".@"));
  const std::string_view word = value.substr(0, value.find_first_of("_-"));
  // Reached for blank input and for input that begins with a separator, such as ":en"; later list
  // entries are not tried.
  if (word.empty()) return {};
  for (const KnownLanguage& known : kKnownLanguages) {
    if (equalIgnoringAsciiCase(word, known.name)) return {known.language, known.name};
    for (std::string_view code : known.codes) {
      if (!code.empty() && equalIgnoringAsciiCase(word, code)) return {known.language, known.name};
    }
  }
  return {};
}

DeviceLanguage deviceLanguage(const engine::DeviceFacts& device) {
  const std::vector<std::string>& preferred = device.preferredLanguages;
  // Must come before front(), which is undefined on an empty vector. Only the first preference
  // counts: an unrecognised first entry gives Other even if French comes second.
  if (preferred.empty()) return {};
  return languageFromLocale(preferred.front());
}

// The strings must be spelled as in kLanguageKeys, since the table is searched by exact key and
// another spelling would find no texts.
std::string_view languageKey(SystemLanguage language) {
  // Every enumerator is listed and there is no default label, so a compiler can warn here when a
  // language is added to the enum.
  switch (language) {
    case SystemLanguage::French:
      return "french";
    case SystemLanguage::German:
      return "german";
    case SystemLanguage::Spanish:
      return "spanish";
    case SystemLanguage::Portuguese:
      return "portuguese";
    case SystemLanguage::English:
    case SystemLanguage::Other:
      break;
  }
  return "english";
}

std::string_view textLanguageLine(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::English:
      return "This system is in English. ";
    case SystemLanguage::French:
      return "This system is in French. ";
    case SystemLanguage::German:
      return "This system is in German. ";
    case SystemLanguage::Spanish:
      return "This system is in Spanish. ";
    case SystemLanguage::Portuguese:
      return "This system is in Portuguese. ";
    case SystemLanguage::Other:
      break;
  }
  return "no supported language. reverting to EN. ";
}

// Only the fallback wording differs; the five supported languages share their lines with the text
// version, trailing space included.
std::string_view spriteLanguageLine(SystemLanguage language) {
  if (language == SystemLanguage::Other) return " no supported language. reverting to EN ";
  return textLanguageLine(language);
}

}  // namespace localization
