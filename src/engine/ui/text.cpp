/*
 * Keeps a label's text within kMaxTextBytes on two routes: text set while playing is cut with a
 * warning, while text loaded from a scene fails validation.
 */
#include "engine/ui/text.h"

#include <string>

#include "engine/log/log.h"
#include "engine/reflection/load_context.h"
#include "engine/scene/game_object.h"

ENGINE_DEFINE_CLASS(engine::Text, "engine.Text")

namespace engine {

namespace {

std::string tooLong(std::size_t bytes) {
  return "the text is " + std::to_string(bytes) + " bytes long, more than the " +
         std::to_string(Text::kMaxTextBytes) + " a UI text may hold";
}

}  // namespace

void Text::setText(std::string value) {
  if (value.size() > kMaxTextBytes) {
    const GameObject* object = gameObject();
    logWarning(tooLong(value.size()) + "; " + (object != nullptr ? object->name() : "the label") +
               " shows its start");
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut steps back to the start of
    // the character it would split. If a three-byte character starts at byte 16383, end goes from
    // 16384 to 16383 and the whole character is dropped.
    std::size_t end = kMaxTextBytes;
    while (end > 0 && (static_cast<unsigned char>(value[end]) & 0xc0) == 0x80) --end;
    value.resize(end);
  }
  text_ = std::move(value);
}

bool Text::ValidateLoaded(const Text& label, LoadContext& context) {
  if (label.text_.size() <= kMaxTextBytes) return true;
  const auto at = context.at("text");
  return context.fail(tooLong(label.text_.size()));
}

}  // namespace engine
