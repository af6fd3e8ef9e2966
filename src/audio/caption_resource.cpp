#include "audio/caption_resource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include <pugixml.hpp>

#include "engine/base/parse_float.h"
#include "engine/base/quoted.h"

namespace Brimwood::Lorekit {
namespace {

using engine::LogLevel;

// Whitespace-only text must survive: a caption of empty lines is text made of line feeds alone.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// Every separator starts a new piece, so doubled or outer separators leave empty pieces.
std::vector<std::string_view> splitKeepingEmpty(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

// parseFloat never looks at the locale, so "1.5" reads the same under a ',' decimal locale.
std::optional<float> parseSeconds(std::string_view piece) {
  float seconds = 0.0f;
  const char* const end = piece.data() + piece.size();
  const auto [stop, error] = engine::parseFloat(piece.data(), end, seconds);
  if (error != std::errc{} || stop != end || !std::isfinite(seconds)) return std::nullopt;
  return seconds;
}

// The node right after the start tag, as far as the parser keeps nodes.
std::string_view elementText(pugi::xml_node element) {
  const pugi::xml_node first = element.first_child();
  if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) return first.value();
  return {};
}

// Pre-order walk without recursion, so deeply nested documents cannot exhaust the stack.
pugi::xml_node nextInDocumentOrder(pugi::xml_node node) {
  if (const pugi::xml_node child = node.first_child()) return child;
  while (node) {
    if (const pugi::xml_node sibling = node.next_sibling()) return sibling;
    node = node.parent();
  }
  return {};
}

std::string inQuotes(std::string_view text) {
  return engine::quoted(text);
}

std::string malformedDocumentLine(std::string_view xmlText, std::string_view sourceName,
                                  const pugi::xml_parse_result& result) {
  const std::size_t offset = std::min(
      static_cast<std::size_t>(std::max<std::ptrdiff_t>(result.offset, 0)), xmlText.size());
  const std::string_view before = xmlText.substr(0, offset);
  const std::size_t line =
      1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n');
  const std::size_t column = offset - (lineStart == std::string_view::npos ? 0 : lineStart + 1) + 1;
  return std::string(sourceName) + ": not well-formed XML at byte " + std::to_string(offset) +
         " (line " + std::to_string(line) + ", column " + std::to_string(column) +
         "): " + result.description() + "; no captions were read.";
}

void readCaption(pugi::xml_node element, std::string_view sourceName, CaptionResource& into) {
  const pugi::xml_attribute id = element.attribute("id");
  if (!id) return;

  ClosedCaption caption;
  caption.time.push_back(0.0f);
  if (const pugi::xml_attribute timings = element.attribute("timings")) {
    for (const std::string_view piece : splitKeepingEmpty(timings.value(), ' ')) {
      const std::optional<float> seconds = parseSeconds(piece);
      if (!seconds) {
        into.log.push_back(
            {LogLevel::Warning, std::string(sourceName) + ": caption " + inQuotes(id.value()) +
                                    " skipped: the timing " + inQuotes(piece) + " in " +
                                    inQuotes(timings.value()) +
                                    " is not a number of seconds (write them like 1.5, separated "
                                    "by single spaces)."});
        return;
      }
      caption.time.push_back(*seconds);
    }
  }

  into.log.push_back({LogLevel::Info, "Read"});

  for (const std::string_view line : splitKeepingEmpty(elementText(element), '\n')) {
    caption.text.emplace_back(line);
  }
  if (caption.text.size() > caption.time.size()) {
    const std::size_t dropped = caption.text.size() - caption.time.size();
    into.log.push_back(
        {LogLevel::Warning, std::string(sourceName) + ": caption " + inQuotes(id.value()) +
                                " has " + std::to_string(caption.text.size()) + " lines but only " +
                                std::to_string(caption.time.size()) +
                                " start times; dropped its last " + std::to_string(dropped) +
                                " line(s)."});
    caption.text.resize(caption.time.size());
  }

  into.captions.try_emplace(id.value(), std::move(caption));
}

}  // namespace

CaptionResource readCaptionResource(std::string_view xmlText, std::string_view sourceName) {
  CaptionResource resource;
  pugi::xml_document document;
  const pugi::xml_parse_result result =
      document.load_buffer(xmlText.data(), xmlText.size(), kParseOptions, pugi::encoding_utf8);
  if (!result) {
    resource.log.push_back({LogLevel::Error, malformedDocumentLine(xmlText, sourceName, result)});
    return resource;
  }

  for (pugi::xml_node node = document.first_child(); node; node = nextInDocumentOrder(node)) {
    if (node.type() == pugi::node_element && std::string_view(node.name()) == "string") {
      readCaption(node, sourceName, resource);
    }
  }
  return resource;
}

}  // namespace Brimwood::Lorekit
