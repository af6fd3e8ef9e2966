/*
 * Builds a JSON document from parser events instead of a parser callback. parseJsonLinear() hands
 * the text to nlohmann's SAX parser, which calls DepthLimitedBuilder for each token; the builder
 * counts open lists and objects, tells the optional watcher, and passes the token on to nlohmann's
 * own document builder. Failures leave as exceptions.
 */
#include "engine/base/json_reading.h"

namespace engine {
namespace {

using json = nlohmann::json;

class DepthLimitedBuilder {
 public:
  // `true` lets the inner builder throw on bad text. It writes straight into `root`, which must
  // outlive this object.
  DepthLimitedBuilder(json& root, JsonKeyWatcher* watcher) : dom_(root, true), watcher_(watcher) {}

  bool null() { return scalar(dom_.null()); }
  bool boolean(bool value) { return scalar(dom_.boolean(value)); }
  bool number_integer(json::number_integer_t value) { return scalar(dom_.number_integer(value)); }
  bool number_unsigned(json::number_unsigned_t value) {
    return scalar(dom_.number_unsigned(value));
  }
  bool number_float(json::number_float_t value, const json::string_t& text) {
    return scalar(dom_.number_float(value, text));
  }
  bool string(json::string_t& value) { return scalar(dom_.string(value)); }
  bool binary(json::binary_t& value) { return scalar(dom_.binary(value)); }
  bool start_object(std::size_t size) { return open(false) && dom_.start_object(size); }
  // The watcher hears a repeated key each time, though the document keeps a single member for it.
  bool key(json::string_t& name) {
    if (watcher_ != nullptr) watcher_->key(name);
    return dom_.key(name);
  }
  bool end_object() { return close() && dom_.end_object(); }
  bool start_array(std::size_t size) { return open(true) && dom_.start_array(size); }
  bool end_array() { return close() && dom_.end_array(); }
  // A template, as the parser calls it with the exact exception, which the builder throws.
  template <class Exception>
  bool parse_error(std::size_t position, const std::string& last, const Exception& error) {
    return dom_.parse_error(position, last, error);
  }

 private:
  // The value is already in the document here, as the argument was evaluated first. A value that
  // is the whole document has depth 0 and is not reported.
  bool scalar(bool accepted) {
    if (watcher_ != nullptr && depth_ > 0) watcher_->value();
    return accepted;
  }
  bool open(bool isArray) {
    // Checked before counting: with 256 levels open, the 257th throws and neither the watcher nor
    // the document sees it.
    if (depth_ >= kMaxJsonDepth) throw JsonTooDeep{};
    ++depth_;
    if (watcher_ != nullptr) watcher_->opened(isArray);
    return true;
  }
  bool close() {
    --depth_;
    if (watcher_ != nullptr) watcher_->closed();
    return true;
  }

  nlohmann::detail::json_sax_dom_parser<json> dom_;
  JsonKeyWatcher* watcher_;
  int depth_ = 0;
};

}  // namespace

json parseJsonLinear(std::string_view text, JsonKeyWatcher* watcher) {
  json document;
  DepthLimitedBuilder builder(document, watcher);
  // The result can be ignored because bad text throws rather than returning false.
  json::sax_parse(text.begin(), text.end(), &builder);
  return document;
}

}  // namespace engine
