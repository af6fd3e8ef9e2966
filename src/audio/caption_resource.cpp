/*
 * Reads the caption XML by two routes that end in the same addCaption. The quick reader is tried
 * first; if it declines, pugixml builds a document, which is walked node by node for "string"
 * elements. Captions and log lines gather in one CaptionReading, which is moved out as the result.
 * The strings passed along are views into the document, so it must outlive the walk.
 */
#include "audio/caption_resource.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

#include <pugixml.hpp>

#include "audio/caption_builder.h"
#include "audio/caption_quick_reader.h"

namespace Brimwood::Lorekit {
namespace {

using engine::LogLevel;

// Whitespace-only text must survive: a caption of empty lines is text made of line feeds alone.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata;

// The node right after the start tag, as far as the parser keeps nodes.
std::string_view elementText(pugi::xml_node element) {
  // Looks at the first child alone: text that follows a child element is not part of the caption.
  const pugi::xml_node first = element.first_child();
  if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) return first.value();
  return {};
}

// Pre-order walk without recursion, so deeply nested documents cannot exhaust the stack.
pugi::xml_node nextInDocumentOrder(pugi::xml_node node) {
  if (const pugi::xml_node child = node.first_child()) return child;
  // With no child, climbs until an ancestor has a next sibling. Those ancestors were visited on
  // the way down; past the root the node is null, which ends the caller's loop.
  while (node) {
    if (const pugi::xml_node sibling = node.next_sibling()) return sibling;
    node = node.parent();
  }
  return {};
}

std::string malformedDocumentLine(std::string_view xmlText, std::string_view sourceName,
                                  const pugi::xml_parse_result& result) {
  // Clamps the parser's offset to the text, so a negative one counts as 0.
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

void readCaption(pugi::xml_node element, std::string_view sourceName, CaptionReading& into) {
  const pugi::xml_attribute id = element.attribute("id");
  if (!id) return;
  const pugi::xml_attribute timingsAttribute = element.attribute("timings");
  // A missing attribute also gives an empty value, so the null pointer below tells the cases
  // apart: missing means the single time 0, while an empty `timings` is one bad piece and skips
  // the caption.
  const std::string_view timings = timingsAttribute.value();
  addCaption(id.value(), timingsAttribute ? &timings : nullptr, elementText(element), sourceName,
             into);
}

}  // namespace

CaptionResource readCaptionResource(std::string_view xmlText, std::string_view sourceName) {
  // Most resources are plain enough for the quick reader; the rest, malformed ones included,
  // go through pugixml.
  CaptionResource resource;
  // On false, whatever the quick reader had gathered is discarded with its own reading, so no log
  // line appears twice.
  if (readCaptionsQuickly(xmlText, sourceName, resource)) return resource;
  return readCaptionResourceThroughDocument(xmlText, sourceName);
}

CaptionResource readCaptionResourceThroughDocument(std::string_view xmlText,
                                                   std::string_view sourceName) {
  CaptionReading reading;
  pugi::xml_document document;
  // load_buffer parses a copy, so xmlText is still intact for locating an error.
  const pugi::xml_parse_result result =
      document.load_buffer(xmlText.data(), xmlText.size(), kParseOptions, pugi::encoding_utf8);
  // pugixml can keep the part parsed before an error; returning here keeps its captions out of the
  // result.
  if (!result) {
    reading.log.push_back({LogLevel::Error, malformedDocumentLine(xmlText, sourceName, result)});
    return std::move(reading).finish();
  }

  for (pugi::xml_node node = document.first_child(); node; node = nextInDocumentOrder(node)) {
    if (node.type() == pugi::node_element && std::string_view(node.name()) == "string") {
      readCaption(node, sourceName, reading);
    }
  }
  return std::move(reading).finish();
}

}  // namespace Brimwood::Lorekit
