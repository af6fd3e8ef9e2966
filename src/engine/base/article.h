#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace engine {

// `noun` after "a" or "an", as it is spoken: "an Animator", "a Sprite", "a UIController".
// Messages name classes this way ("expected an AudioClip").
inline std::string withArticle(std::string_view noun) {
  auto letter = [&](size_t i) {
    return i < noun.size() ? static_cast<char>(std::tolower(static_cast<unsigned char>(noun[i])))
                           : '\0';
  };
  bool vowel = std::string_view("aeio").find(letter(0)) != std::string_view::npos;
  // "u" sounds like "you" in initials ("UI") and in "uni", "usa", "use", "usu"...
  if (letter(0) == 'u' && noun.size() > 1) {
    const bool initials = std::isupper(static_cast<unsigned char>(noun[1])) != 0;
    const bool you = letter(1) == 's' || (letter(1) == 'n' && letter(2) == 'i');
    vowel = !initials && !you;
  }
  std::string result = vowel ? "an " : "a ";
  result += noun;
  return result;
}

}  // namespace engine
