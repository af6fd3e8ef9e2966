// Layout: every UI text fits its box at its font size in every language of the translation
// table, and the UI elements a page shows together do not overlap where neither is meant to
// cover the other.
//
// The pass works on the scene files as written, in the story's pixels: an element's centre is
// the sum of its objects' positions up to its canvas, its size a picture's pixels or a text's
// box, both times the objects' scales. Elements shown together are those under the same
// object that starts hidden (a panel shown later), or under none. Of two such elements that
// overlap, one inside the other is a label on its button or a button on its panel, and fine;
// a partial overlap is reported unless either says "mayOverlap". Texts are measured with the
// story's font (or the system's) through SDL_ttf, wrapped as the player wraps them.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/caption_resource.h"
#include "engine/base/quoted.h"
#include "engine/resources/story_path.h"
#include "engine/sdl/sdl_font.h"
#include "engine/sdl/system_font.h"
#include "engine/ui/text.h"
#include "localization/translation_table.h"
#include "player/check_passes.h"

namespace lorekit_player {
namespace {

constexpr float kTextMargin = 16;  // the player's margin on each side of a box-less text
constexpr int kMinFontSize = 8, kMaxFontSize = 200;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // centre and size
  float left() const { return x - w / 2; }
  float right() const { return x + w / 2; }
  float bottom() const { return y - h / 2; }
  float top() const { return y + h / 2; }
  bool empty() const { return w <= 0 || h <= 0; }
};

// Half a pixel of rounding either way is not an overlap.
constexpr float kSlack = 0.5f;

bool overlaps(const Rect& a, const Rect& b) {
  return a.left() + kSlack < b.right() && b.left() + kSlack < a.right() &&
         a.bottom() + kSlack < b.top() && b.bottom() + kSlack < a.top();
}

bool contains(const Rect& outer, const Rect& inner) {
  return inner.left() >= outer.left() - kSlack && inner.right() <= outer.right() + kSlack &&
         inner.bottom() >= outer.bottom() - kSlack && inner.top() <= outer.top() + kSlack;
}

std::string pixels(float w, float h) {
  return std::to_string(static_cast<int>(std::lround(w))) + " x " +
         std::to_string(static_cast<int>(std::lround(h)));
}

struct Element {
  std::string pointer;  // the object's
  std::string name;
  std::string group;  // pointer of the hidden object it is shown with, "" for the page
  Rect rect;
  bool mayOverlap = false;
};

// The width and height of a PNG file, from its header.
std::optional<std::array<float, 2>> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  in.read(reinterpret_cast<char*>(head), sizeof head);
  if (in.gcount() != sizeof head || head[1] != 'P' || head[2] != 'N' || head[3] != 'G')
    return std::nullopt;
  auto word = [&](int at) {
    return static_cast<float>((std::uint32_t(head[at]) << 24) |
                              (std::uint32_t(head[at + 1]) << 16) |
                              (std::uint32_t(head[at + 2]) << 8) | std::uint32_t(head[at + 3]));
  };
  return std::array<float, 2>{word(16), word(20)};
}

std::string assetPath(const nlohmann::json& reference) {
  if (reference.is_string()) return reference.get<std::string>();
  if (reference.is_object() && reference.contains("asset") && reference["asset"].is_string())
    return reference["asset"].get<std::string>();
  return {};
}

std::array<float, 3> vector3(const nlohmann::json& transform, const char* key, float fallback) {
  std::array<float, 3> v{fallback, fallback, fallback};
  if (!transform.is_object() || !transform.contains(key)) return v;
  const nlohmann::json& value = transform[key];
  v = {0, 0, 0};  // parts left out are 0, as the loader reads them
  if (value.is_array()) {
    for (size_t i = 0; i < std::min<size_t>(3, value.size()); ++i)
      if (value[i].is_number()) v[i] = value[i].get<float>();
  } else if (value.is_object()) {
    const char* names[] = {"x", "y", "z"};
    for (size_t i = 0; i < 3; ++i)
      if (value.contains(names[i]) && value[names[i]].is_number())
        v[i] = value[names[i]].get<float>();
  }
  return v;
}

const nlohmann::json* componentOf(const nlohmann::json& object, const std::string& cls) {
  if (!object.contains("components") || !object["components"].is_array()) return nullptr;
  for (const nlohmann::json& component : object["components"]) {
    if (!component.is_object() || !component.contains("class") || !component["class"].is_string())
      continue;
    const std::string name = component["class"].get<std::string>();
    if (name == cls || name == "Brimwood.Lorekit." + cls) return &component;
  }
  return nullptr;
}

// The width of the columns of a rendered text that have any visible pixel.
int inkWidth(SDL_Surface& surface) {
  if (SDL_MUSTLOCK(&surface) && SDL_LockSurface(&surface) != 0) return surface.w;
  int first = surface.w, last = -1;
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch;
    for (int x = 0; x < surface.w; ++x) {
      Uint8 r = 0, g = 0, b = 0, a = 0;
      Uint32 pixel = 0;
      std::memcpy(&pixel, row + x * surface.format->BytesPerPixel,
                  std::min<int>(sizeof pixel, surface.format->BytesPerPixel));
      SDL_GetRGBA(pixel, surface.format, &r, &g, &b, &a);
      if (a == 0) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  if (SDL_MUSTLOCK(&surface)) SDL_UnlockSurface(&surface);
  return last < first ? 0 : last - first + 1;
}

// Fonts by pixel size, opened the first time a size is measured.
class Measurer {
 public:
  explicit Measurer(std::filesystem::path file) : file_(std::move(file)) {}
  // The wrapped text's width and height, or the reason it cannot be measured.
  engine::Result<std::array<float, 2>> measure(const std::string& text, int fontSize,
                                               int wrapWidth) {
    fontSize = std::clamp(fontSize, kMinFontSize, kMaxFontSize);
    auto& font = fonts_[fontSize];
    if (!font) {
      auto opened = engine::SdlFont::open(file_, fontSize);
      if (!opened) return opened.error();
      font = std::move(opened.value());
    }
    SDL_Surface* surface = font->render(text, SDL_Color{255, 255, 255, 255}, wrapWidth);
    if (surface == nullptr)
      return engine::Error{"the text cannot be drawn: " + std::string(SDL_GetError())};
    // The image is as wide as the wrap: the letters' own width is where any pixel shows.
    const std::array<float, 2> size{static_cast<float>(inkWidth(*surface)),
                                    static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    return size;
  }

 private:
  std::filesystem::path file_;
  std::map<int, std::unique_ptr<engine::SdlFont>> fonts_;
};

class LayoutPass {
 public:
  LayoutPass(const CheckedStory& story, Findings& findings, Measurer& measurer)
      : story_(story), findings_(findings), measurer_(measurer) {
    if (story.captionPath) {
      const auto captions =
          Brimwood::Lorekit::readCaptionResource(story.captionText, *story.captionPath);
      for (const auto& [id, caption] : captions.captions)
        for (std::string_view line : caption.text) captionLines_.emplace_back(line);
    }
  }

  void scene(const JsonFile& file) {
    file_ = &file;
    elements_.clear();
    const nlohmann::json& document = file.document();
    if (!document.contains("objects") || !document["objects"].is_array()) return;
    for (size_t i = 0; i < document["objects"].size(); ++i)
      walk(document["objects"][i], "/objects/" + std::to_string(i), {}, false, "", nullptr);
    reportOverlaps();
  }

 private:
  struct Place {
    float x = 0, y = 0, sx = 1, sy = 1;
  };

  void walk(const nlohmann::json& object, const std::string& pointer, Place place, bool onCanvas,
            std::string group, const Rect* parentImage) {
    if (!object.is_object()) return;
    const bool canvas = componentOf(object, "Canvas") != nullptr;
    if (object.contains("active") && object["active"] == false) group = pointer;
    if (canvas) {
      // A canvas's own position does not move what is on it.
      place = {};
      onCanvas = true;
    } else {
      const nlohmann::json transform = object.value("transform", nlohmann::json::object());
      const auto position = vector3(transform, "localPosition", 0);
      const auto scale = vector3(transform, "localScale", 1);
      place = {place.x + position[0], place.y + position[1], place.sx * scale[0],
               place.sy * scale[1]};
    }
    const std::string name = object.value("name", std::string());
    std::optional<Rect> image;
    if (const nlohmann::json* component = componentOf(object, "Image"))
      image = addImage(*component, pointer, name, group, place);
    const Rect* labelBox = image ? &*image : parentImage;
    if (const nlohmann::json* component = componentOf(object, "Text"))
      addText(object, *component, pointer, name, group, place, parentImage);
    if (object.contains("children") && object["children"].is_array()) {
      for (size_t i = 0; i < object["children"].size(); ++i)
        walk(object["children"][i], pointer + "/children/" + std::to_string(i), place, onCanvas,
             group, labelBox);
    }
  }

  std::optional<Rect> addImage(const nlohmann::json& component, const std::string& pointer,
                               const std::string& name, const std::string& group, Place place) {
    if (component.value("enabled", true) == false) return std::nullopt;
    const std::string path = component.contains("sprite") ? assetPath(component["sprite"]) : "";
    if (path.empty()) return std::nullopt;
    auto file = engine::resolveStoryPath(story_.root, path);
    if (!file) return std::nullopt;  // the story loader reports it
    const auto size = pngSize(file.value());
    if (!size) return std::nullopt;
    const Rect rect{place.x, place.y, (*size)[0] * std::abs(place.sx),
                    (*size)[1] * std::abs(place.sy)};
    if (rect.empty()) return std::nullopt;
    elements_.push_back({pointer, name, group, rect, component.value("mayOverlap", false)});
    return rect;
  }

  // What a text may show: its own text, its text id's line in each language, or for the
  // caption line every caption's lines.
  std::vector<std::pair<std::string, std::string>> shownTexts(const nlohmann::json& object,
                                                              const nlohmann::json& text) {
    std::vector<std::pair<std::string, std::string>> out;  // language ("" for as written), text
    std::vector<std::string> ids;
    if (const nlohmann::json* localization = componentOf(object, "Localization"))
      ids.push_back(localization->value("id", std::string()));
    else if (object.value("tag", std::string()) == "ClosedCaptioning")
      ids = captionLines_;
    for (const std::string& id : ids) {
      for (std::string_view language : localization::kLanguageKeys) {
        if (!story_.translations) break;
        if (auto line = localization::resolve(*story_.translations, language, id))
          out.emplace_back(std::string(language), line.value());
      }
    }
    if (ids.empty() && text.contains("text") && text["text"].is_string() &&
        !text["text"].get<std::string>().empty())
      out.emplace_back("", text["text"].get<std::string>());
    return out;
  }

  void addText(const nlohmann::json& object, const nlohmann::json& component,
               const std::string& pointer, const std::string& name, const std::string& group,
               Place place, const Rect* parentImage) {
    if (component.value("enabled", true) == false) return;
    const auto size = vector3(component, "size", 0);
    const int fontSize = component.value("fontSize", engine::Text::kDefaultFontSize);
    const float screenWidth = story_.manifest.resolution.x;
    const bool ownBox = size[0] > 0;
    const float wrap = ownBox ? size[0] : screenWidth - 2 * kTextMargin;
    // A label without a box of its own must fit the picture it sits on.
    std::optional<Rect> box;
    if (ownBox) {
      box = Rect{place.x, place.y, size[0], size[1]};
    } else if (parentImage) {
      box = Rect{parentImage->x, parentImage->y, parentImage->w / std::abs(place.sx),
                 parentImage->h / std::abs(place.sy)};
    }
    float widest = 0, tallest = 0;
    std::vector<std::string> misfits;
    std::string example;
    for (const auto& [language, text] : shownTexts(object, component)) {
      auto measured = measurer_.measure(text, fontSize, static_cast<int>(std::lround(wrap)));
      if (!measured) {
        if (!measureFailed_) {
          findings_.warning(file_->path, pointer,
                            "the texts' sizes cannot be checked: " + measured.error().message);
          measureFailed_ = true;
        }
        return;
      }
      const auto [w, h] = measured.value();
      widest = std::max(widest, w);
      tallest = std::max(tallest, h);
      const bool tooWide = box && w > box->w + kSlack;
      const bool tooTall = box && (ownBox ? size[1] > 0 : true) && h > box->h + kSlack;
      if (!tooWide && !tooTall) continue;
      misfits.push_back(language.empty() ? "as written" : language);
      if (example.empty()) example = engine::quoted(text) + " needs " + pixels(w, h);
    }
    if (!misfits.empty()) {
      std::string languages;
      for (const std::string& language : misfits)
        languages += (languages.empty() ? "" : ", ") + language;
      findings_.warning(file_->path, pointer + "/components",
                        "the text of " + engine::quoted(name) + " does not fit its " +
                            pixels(box->w, box->h) + " box at " + std::to_string(fontSize) +
                            " pixels (" + languages + "): " + example);
    }
    if (!ownBox && parentImage) return;  // drawn inside its picture, checked above
    Rect rect{place.x, place.y, ownBox ? size[0] : widest,
              ownBox && size[1] > 0 ? size[1] : tallest};
    rect.w *= std::abs(place.sx);
    rect.h *= std::abs(place.sy);
    if (rect.empty()) return;
    elements_.push_back({pointer, name, group, rect, component.value("mayOverlap", false)});
  }

  void reportOverlaps() {
    for (size_t i = 0; i < elements_.size(); ++i) {
      for (size_t j = i + 1; j < elements_.size(); ++j) {
        const Element& a = elements_[i];
        const Element& b = elements_[j];
        if (a.group != b.group || a.mayOverlap || b.mayOverlap) continue;
        if (!overlaps(a.rect, b.rect) || contains(a.rect, b.rect) || contains(b.rect, a.rect))
          continue;
        findings_.warning(file_->path, b.pointer,
                          "the UI element " + engine::quoted(b.name) + " overlaps " +
                              engine::quoted(a.name) + " (" + a.pointer +
                              ") without either covering the other; move one, or give one "
                              "\"mayOverlap\": true if that is meant");
      }
    }
  }

  const CheckedStory& story_;
  Findings& findings_;
  Measurer& measurer_;
  std::vector<std::string> captionLines_;
  const JsonFile* file_ = nullptr;
  std::vector<Element> elements_;
  bool measureFailed_ = false;
};

}  // namespace

void checkLayout(const CheckedStory& story, Findings& findings) {
  std::filesystem::path font;
  if (!story.manifest.font.empty()) {
    if (auto file = engine::resolveStoryPath(story.root, story.manifest.font)) font = file.value();
  }
  if (font.empty()) {
    if (auto system = engine::findSystemFont()) font = *system;
  }
  Measurer measurer(font);
  LayoutPass pass(story, findings, measurer);
  forEachScene(story, [&](const std::string&, const JsonFile& scene) { pass.scene(scene); });
}

}  // namespace lorekit_player
