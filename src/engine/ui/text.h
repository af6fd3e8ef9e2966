#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {

// A UI text label. The text is UTF-8 and kept exactly as set: curly apostrophes, ellipses,
// no-break spaces and tabs are shown as they are.
class Text : public Behaviour {
  ENGINE_CLASS(Text, Behaviour)
 public:
  const std::string& text() const { return text_; }
  void setText(std::string value);

  static void DeclareFields(FieldList<Text>& fields) {
    fields.stored<&Text::text_>("text").property<&Text::text, &Text::setText>("text");
  }

 private:
  std::string text_;
};

}  // namespace engine
