/*
 * Defines the label's class and its setter, which moves the string in.
 */
#include "engine/ui/text.h"

ENGINE_DEFINE_CLASS(engine::Text, "engine.Text")

namespace engine {

void Text::setText(std::string value) {
  text_ = std::move(value);
}

}  // namespace engine
