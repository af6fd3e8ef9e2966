/*
 * Turns JSON text into a document or into an error that names the file. A successful parse reads
 * the text once; when the parser throws, a second pass that builds no document finds the byte
 * position of the failure, which becomes a line and column in the message. Shared reading wraps
 * the same parse in a lookup, so the result, error included, can be reused.
 */
#include "engine/resources/story_json.h"

#include "engine/base/json_depth.h"
#include "engine/base/json_reading.h"
#include "engine/resources/story_read_once.h"

#include <algorithm>
#include <string>

namespace engine {
namespace {

using json = nlohmann::json;

// Reads the text a second time, only to learn where the parser gave up.
class FailureLocator : public nlohmann::json_sax<json> {
 public:
  // Each value callback returns true, which tells the parser to go on, so the pass ends early only
  // at an error.
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception&) override {
    failedAt = position;
    return false;
  }

  std::size_t failedAt = 0;
};

// "line 3, column 14" for the byte count the parser had read when it gave up.
std::string placeOf(std::string_view text, std::size_t bytesRead) {
  const std::string_view before = text.substr(0, std::min(bytesRead, text.size()));
  const auto lineBreaks = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lineStart = before.rfind('\n');
  const std::size_t column =
      lineStart == std::string_view::npos ? before.size() : before.size() - lineStart - 1;
  return "line " + std::to_string(lineBreaks + 1) + ", column " + std::to_string(column);
}

}  // namespace

Result<nlohmann::json> parseJsonFile(std::string_view text, std::string_view name) {
  try {
    return parseJsonLinear(text);
  } catch (const JsonTooDeep&) {
    return Error{std::string(name) + ": " + jsonTooDeepMessage()};
  } catch (const json::exception& e) {
    FailureLocator locator;
    try {
      json::sax_parse(text.begin(), text.end(), &locator);
    } catch (const json::exception&) {
      // The place stays unknown; the message is still the parser's.
    }
    return Error{std::string(name) + ": " + placeOf(text, locator.failedAt) + ": not valid JSON (" +
                 e.what() + ")"};
  }
}

Result<SharedJson> parseJsonDocument(std::string_view text, std::string_view name) {
  // The name is part of the key because error messages contain it: the same text under two names
  // is parsed twice.
  return readOnce(&StoryReadOnce::documents, readOnceKey({name, text}),
                  [&]() -> Result<SharedJson> {
                    auto parsed = parseJsonFile(text, name);
                    if (!parsed) return parsed.error();
                    return std::make_shared<const nlohmann::json>(std::move(parsed.value()));
                  });
}

}  // namespace engine
