#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/color.h"
#include "engine/base/vector_math.h"
#include "engine/scene/component.h"

namespace engine {

// A UI text label. The text is UTF-8 and kept exactly as set: curly apostrophes, ellipses,
// no-break spaces and tabs are shown as they are. It is drawn in its box: `size` pixels
// centred on the object's position, lines wrapped to the box's width and centred, the block
// centred in the box, and whatever does not fit cut off at the box's edges.
class Text : public Behaviour {
  ENGINE_CLASS(Text, Behaviour)
 public:
  // The default font size, in pixels of the story's screen.
  static constexpr int32_t kDefaultFontSize = 28;
  // The longest text a label holds, in bytes of UTF-8: a page of a book, many times what any
  // box shows. A scene file's longer text is refused when it loads; a longer text set while
  // playing (a translation, a caption) is cut at a character's end, with a warning.
  static constexpr std::size_t kMaxTextBytes = 16 * 1024;

  const std::string& text() const { return text_; }
  void setText(std::string value);

  static bool ValidateLoaded(const Text& label, LoadContext& context);

  // The box in pixels; a side of 0 or less: the screen's width less a margin, or as tall as
  // the lines are.
  Vector2 size;
  // The letters' colour; `a` is their opacity.
  Rgba color;
  // Pixels of the story's screen, from 8 to 200; others are drawn at the nearest of these.
  int32_t fontSize = kDefaultFontSize;
  // Meant to overlap the other UI elements shown with it; `lorekit check` does not report it.
  bool mayOverlap = false;

  static void DeclareFields(FieldList<Text>& fields) {
    fields.stored<&Text::text_>("text")
        .stored<&Text::size>("size")
        .stored<&Text::color>("color")
        .stored<&Text::fontSize>("fontSize")
        .stored<&Text::mayOverlap>("mayOverlap")
        .property<&Text::text, &Text::setText>("text");
  }

 private:
  std::string text_;
};

}  // namespace engine
