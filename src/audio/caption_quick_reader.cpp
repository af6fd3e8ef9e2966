#include "audio/caption_quick_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio/caption_builder.h"

namespace Brimwood::Lorekit {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool isNameStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
}
bool isNameChar(char c) {
  return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Appends `raw` with its escapes decoded; false on any reference but the five named ones.
// With `spaces`, tabs and line feeds become spaces, as in attribute values.
bool decodeInto(std::string_view raw, bool spaces, std::string& out) {
  out.clear();
  std::size_t i = 0;
  while (i < raw.size()) {
    const std::size_t amp = std::min(raw.find('&', i), raw.size());
    const std::size_t runStart = out.size();
    out.append(raw, i, amp - i);
    if (spaces) {
      for (std::size_t j = runStart; j < out.size(); ++j)
        if (out[j] == '\t' || out[j] == '\n') out[j] = ' ';
    }
    i = amp;
    if (i == raw.size()) break;
    const std::string_view rest = raw.substr(i);
    struct Named {
      std::string_view text;
      char value;
    };
    static constexpr Named kNamed[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    bool known = false;
    for (const Named& named : kNamed) {
      if (rest.starts_with(named.text)) {
        out += named.value;
        i += named.text.size();
        known = true;
        break;
      }
    }
    if (!known) return false;
  }
  return true;
}

// Text needs decoding only when it holds a reference (or, in attributes, a tab or line feed).
std::string_view decoded(std::string_view raw, bool spaces, std::string& scratch, bool& ok) {
  if (raw.find('&') == std::string_view::npos) return raw;
  ok = decodeInto(raw, spaces, scratch) && ok;
  return scratch;
}

// An attribute value as the reader found it; `plain` when it holds nothing to decode.
struct AttributeValue {
  std::string_view raw;
  bool plain = true;
};

std::string_view decoded(const AttributeValue& value, std::string& scratch, bool& ok) {
  if (value.plain) return value.raw;
  ok = decodeInto(value.raw, true, scratch) && ok;
  return scratch;
}

class QuickReader {
 public:
  QuickReader(std::string_view text, std::string_view sourceName, CaptionReading& into)
      : p_(text.data()), end_(text.data() + text.size()), sourceName_(sourceName), into_(into) {}

  bool read() {
    // Before the first element: spaces, declaration, processing instructions, comments.
    while (true) {
      skipSpaces();
      if (p_ == end_) return false;  // no element at all
      if (lookingAt("<?")) {
        if (!skipInstruction()) return false;
      } else if (lookingAt("<!--")) {
        if (!skipComment()) return false;
      } else {
        break;
      }
    }
    if (!lookingAt("<") || !startTag()) return false;
    while (!open_.empty()) {
      const char* const lt = static_cast<const char*>(std::memchr(p_, '<', end_ - p_));
      if (lt == nullptr) return false;  // unclosed element
      p_ = lt;
      if (lookingAt("</")) {
        if (!endTag()) return false;
      } else if (lookingAt("<!--")) {
        if (!skipComment()) return false;
      } else if (lookingAt("<!") || lookingAt("<?")) {
        return false;
      } else if (!startTag()) {
        return false;
      }
    }
    // After the document element: spaces and comments only.
    while (true) {
      skipSpaces();
      if (p_ == end_) return true;
      if (!lookingAt("<!--") || !skipComment()) return false;
    }
  }

 private:
  bool lookingAt(std::string_view s) const {
    return static_cast<std::size_t>(end_ - p_) >= s.size() &&
           std::memcmp(p_, s.data(), s.size()) == 0;
  }
  void skipSpaces() {
    while (p_ < end_ && isSpace(*p_)) ++p_;
  }
  std::string_view name() {
    const char* start = p_;
    if (p_ == end_ || !isNameStart(*p_)) return {};
    while (p_ < end_ && isNameChar(*p_)) ++p_;
    return {start, static_cast<std::size_t>(p_ - start)};
  }
  const char* find(std::string_view s) const {
    const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
    const std::size_t at = rest.find(s);
    return at == std::string_view::npos ? nullptr : p_ + at;
  }

  // "<?target ... ?>"
  bool skipInstruction() {
    p_ += 2;
    if (name().empty() || p_ == end_ || !(isSpace(*p_) || *p_ == '?')) return false;
    const char* close = find("?>");
    if (close == nullptr) return false;
    p_ = close + 2;
    return true;
  }
  // "<!-- ... -->", with no "--" inside.
  bool skipComment() {
    p_ += 4;
    const char* close = find("--");
    if (close == nullptr ||
        !std::string_view(close, static_cast<std::size_t>(end_ - close)).starts_with("-->"))
      return false;
    p_ = close + 3;
    return true;
  }

  bool endTag() {
    p_ += 2;
    const std::string_view closing = name();
    if (closing.empty() || closing != open_.back()) return false;
    skipSpaces();
    if (p_ == end_ || *p_ != '>') return false;
    ++p_;
    open_.pop_back();
    return true;
  }

  bool startTag() {
    ++p_;
    const std::string_view element = name();
    if (element.empty()) return false;
    const bool caption = element == "string";
    std::optional<AttributeValue> id;
    std::optional<AttributeValue> timings;
    bool closed = false;
    while (true) {
      const char* const beforeSpaces = p_;
      skipSpaces();
      if (p_ == end_) return false;
      if (*p_ == '>') {
        ++p_;
        break;
      }
      if (*p_ == '/') {
        if (end_ - p_ < 2 || p_[1] != '>') return false;
        p_ += 2;
        closed = true;
        break;
      }
      if (p_ == beforeSpaces) return false;  // attributes are set apart by spaces
      const std::string_view attribute = name();
      if (attribute.empty()) return false;
      skipSpaces();
      if (p_ == end_ || *p_ != '=') return false;
      ++p_;
      skipSpaces();
      if (p_ == end_ || (*p_ != '"' && *p_ != '\'')) return false;
      const char quote = *p_++;
      const char* const close = static_cast<const char*>(std::memchr(p_, quote, end_ - p_));
      if (close == nullptr) return false;
      // One pass over the value: a '<' is malformed; references, tabs and line feeds need
      // decoding.
      const std::string_view raw(p_, static_cast<std::size_t>(close - p_));
      bool markup = false;
      bool special = false;
      for (const char c : raw) {
        markup |= c == '<';
        special |= c == '&' || c == '\t' || c == '\n';
      }
      if (markup) return false;
      const AttributeValue value{raw, !special};
      p_ = close + 1;
      if (caption && attribute == "id" && !id) id = value;
      if (caption && attribute == "timings" && !timings) timings = value;
    }
    std::string_view text;
    if (!closed) {
      open_.push_back(element);
      if (caption && id) {
        // The caption's text is the element's first child when that is text.
        const char* const lt = static_cast<const char*>(std::memchr(p_, '<', end_ - p_));
        if (lt == nullptr) return false;
        text = std::string_view(p_, static_cast<std::size_t>(lt - p_));
        p_ = lt;
        if (text.empty() && (lookingAt("<!") || lookingAt("<?"))) return false;
      }
    }
    if (caption && id) {
      bool ok = true;
      const std::string_view idValue = decoded(*id, idScratch_, ok);
      std::string_view timingsValue;
      if (timings) timingsValue = decoded(*timings, timingsScratch_, ok);
      const std::string_view textValue = decoded(text, false, textScratch_, ok);
      if (!ok) return false;
      addCaption(idValue, timings ? &timingsValue : nullptr, textValue, sourceName_, into_);
    }
    return true;
  }

  const char* p_;
  const char* const end_;
  std::string_view sourceName_;
  CaptionReading& into_;
  std::vector<std::string_view> open_;
  std::string idScratch_;
  std::string timingsScratch_;
  std::string textScratch_;
};

}  // namespace

bool readCaptionsQuickly(std::string_view xmlText, std::string_view sourceName,
                         CaptionResource& into) {
  // Carriage returns and NULs take pugixml's own handling; a byte order mark is left to it too.
  if (xmlText.find('\r') != std::string_view::npos || xmlText.find('\0') != std::string_view::npos)
    return false;
  if (xmlText.starts_with("\xEF\xBB\xBF")) return false;
  CaptionReading reading;
  // Decoding only ever shortens text, so the ids and lines fit in as many characters as the
  // resource has.
  reading.captions.reserve(xmlText.size());
  QuickReader reader(xmlText, sourceName, reading);
  if (!reader.read()) return false;
  into = std::move(reading).finish();
  return true;
}

}  // namespace Brimwood::Lorekit
