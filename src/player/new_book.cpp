/*
 * Writes a complete small story folder, from story.json to pictures and sounds, without reading
 * any source material. `runNew` calls `writeNewBook`, which checks the folder, writes the JSON
 * files, then the animations, the texts, the pictures and the tones, and returns the error when a
 * step fails. The scene builders only return JSON; `writeText` and `writePicture` do the work on
 * disk. The parts are tied together by plain strings that nothing here checks: object ids, trigger
 * words, scene names and file paths. Renaming one means changing it wherever it is used.
 */
#include "player/new_book.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <numbers>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/audio/wav_writer.h"
#include "engine/render/png_file.h"
#include "player/play_options.h"

namespace lorekit_player {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// ---- the files

engine::Status writeText(const fs::path& folder, const std::string& path, const std::string& text) {
  const fs::path file = folder / path;
  // The code from creating the folder is not looked at: if the folder is missing the file does not
  // open, and the test after `close` reports it. Closing comes before the test because buffered
  // bytes may reach the disk only then. Binary mode lets `writeTone` send WAV bytes through here.
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) return engine::Error{file.string() + ": cannot be written"};
  return {};
}

engine::Status writeJson(const fs::path& folder, const std::string& path, const Json& json) {
  // `false` leaves characters outside ASCII as UTF-8 instead of escaping them. As Json is the
  // ordered kind, the keys appear in the file in the order the builders list them.
  return writeText(folder, path, json.dump(2, ' ', false) + "\n");
}

// ---- pictures, drawn here so that the book needs nothing but this program

struct Rgba {
  uint8_t r, g, b, a;
};

// A picture of `width` x `height` whose every pixel is `paint(x, y)` (y down from the top).
template <class F>
engine::Status writePicture(const fs::path& folder, const std::string& path, int width, int height,
                            F paint) {
  // The pixels are appended, so the loops must run row by row, x inside y. The buffer ends at
  // width x height x 4 bytes, 3,145,728 for the 1024 x 768 sky.
  engine::Screenshot picture{width, height, {}};
  picture.rgba.reserve(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgba pixel = paint(x, y);
      picture.rgba.insert(picture.rgba.end(), {pixel.r, pixel.g, pixel.b, pixel.a});
    }
  }
  std::error_code ec;
  fs::create_directories((folder / path).parent_path(), ec);
  return engine::writePngFile(folder / path, picture);
}

// A filled ellipse or a rounded box, with a darker rim, on a clear ground.
auto ellipse(int width, int height, Rgba fill) {
  // The sizes must be the ones given to `writePicture`, or the shape is off centre. Half a pixel
  // is added to measure from pixel centres; `d` is then 0 in the middle and 1 on the edge. At 200
  // x 200, pixel (0, 0) has d = 1.98 and is clear, while (0, 100) has d = 0.99 and falls in the
  // rim. Capturing by value lets the painter outlive this call.
  return [=](int x, int y) {
    const double dx = (x + 0.5 - width / 2.0) / (width / 2.0);
    const double dy = (y + 0.5 - height / 2.0) / (height / 2.0);
    const double d = dx * dx + dy * dy;
    if (d > 1) return Rgba{0, 0, 0, 0};
    if (d > 0.85)
      return Rgba{static_cast<uint8_t>(fill.r / 2), static_cast<uint8_t>(fill.g / 2),
                  static_cast<uint8_t>(fill.b / 2), 255};
    return fill;
  };
}

auto box(int width, int height, Rgba fill, int rim) {
  // The rim lies inside the given size: for the basket, 240 wide with a rim of 10, columns 0 to 9
  // and 230 to 239 are dark. It keeps the fill's alpha, unlike the ellipse's rim.
  return [=](int x, int y) {
    if (x < rim || y < rim || x >= width - rim || y >= height - rim)
      return Rgba{static_cast<uint8_t>(fill.r / 2), static_cast<uint8_t>(fill.g / 2),
                  static_cast<uint8_t>(fill.b / 2), fill.a};
    return fill;
  };
}

engine::Status writePictures(const fs::path& folder) {
  // Nothing is drawn while this table is built; the loop below runs the functions in turn and ends
  // at the first failure. The paths have to match the `sprite` values in the scene builders.
  const std::pair<std::string, std::function<engine::Status()>> pictures[] = {
      {"sky",
       [&] {
         return writePicture(folder, "Sprites/sky.png", 1024, 768, [](int, int y) {
           // `t` runs from 0 at the top to just under 1 at the bottom, so the channels stay within
           // a byte: (120, 180, 255) in the first row, (170, 205, 235) in row 384 and (219, 229,
           // 215) in the last.
           const auto t = static_cast<double>(y) / 768;
           return Rgba{static_cast<uint8_t>(120 + 100 * t), static_cast<uint8_t>(180 + 50 * t),
                       static_cast<uint8_t>(255 - 40 * t), 255};
         });
       }},
      {"ball",
       [&] {
         return writePicture(folder, "Sprites/ball.png", 200, 200,
                             ellipse(200, 200, {230, 60, 60, 255}));
       }},
      {"apple",
       [&] {
         return writePicture(folder, "Sprites/apple.png", 100, 100,
                             ellipse(100, 100, {90, 200, 70, 255}));
       }},
      {"basket",
       [&] {
         return writePicture(folder, "Sprites/basket.png", 240, 140,
                             box(240, 140, {170, 110, 50, 255}, 10));
       }},
      {"round",
       [&] {
         return writePicture(folder, "Sprites/ui_round.png", 64, 64,
                             ellipse(64, 64, {250, 250, 250, 255}));
       }},
      {"button",
       [&] {
         return writePicture(folder, "Sprites/ui_button.png", 180, 80,
                             box(180, 80, {250, 230, 150, 255}, 4));
       }},
      {"digit",
       [&] {
         return writePicture(folder, "Sprites/ui_digit.png", 80, 80,
                             box(80, 80, {230, 230, 240, 255}, 4));
       }},
      {"panel",
       [&] {
         return writePicture(folder, "Sprites/ui_panel.png", 800, 500,
                             box(800, 500, {60, 70, 120, 235}, 6));
       }},
      {"gate",
       [&] {
         return writePicture(folder, "Sprites/ui_gate.png", 600, 640,
                             box(600, 640, {40, 40, 60, 245}, 6));
       }},
  };
  for (const auto& [name, write] : pictures)
    if (auto written = write(); !written) return written;
  return {};
}

// ---- sounds: tones that stand in for the narration until it is recorded

engine::Status writeTone(const fs::path& folder, const std::string& path, double seconds,
                         double pitch) {
  constexpr int kRate = 22050;
  std::vector<float> samples(static_cast<size_t>(seconds * kRate));
  for (size_t i = 0; i < samples.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The level climbs over the first 1/20 second and falls over the last, as a tone that starts
    // or stops at full level clicks. At t = 0.025 the factor is 0.5. The last sample lies before
    // `seconds`, so the factor doesn't go below 0; a tone shorter than 0.1 seconds would not reach
    // full level.
    const double fade = std::min({1.0, t * 20, (seconds - t) * 20});
    samples[i] = static_cast<float>(0.2 * fade * std::sin(2 * std::numbers::pi * pitch * t));
  }
  const auto bytes = engine::encodeWavFloat(samples, kRate, 1);
  return writeText(folder, path, std::string(bytes.begin(), bytes.end()));
}

// ---- scene objects

Json at(double x, double y, double z = 0) {
  // nlohmann reads a braced list as an object when each element is a pair that starts with a
  // string, and as an array otherwise. So the three numbers become a list and the outer braces an
  // object. The builders below rely on this and write `Json::array` where a list has to stay one.
  return {{"localPosition", {x, y, z}}};
}

Json label(const std::string& text) {
  return {{"name", "Label"}, {"components", Json::array({{{"class", "Text"}, {"text", text}}})}};
}

// The label of a round 64-pixel button, small enough to fit on it.
Json smallLabel(const std::string& text) {
  return {{"name", "Label"},
          {"components", Json::array({{{"class", "Text"}, {"text", text}, {"fontSize", 18}}})}};
}

// A UI button: a picture, a label and what a click does.
Json button(const std::string& name, const std::string& id, double x, double y, const Json& onClick,
            const std::string& sprite = "Sprites/ui_button.png") {
  return {{"name", name},
          {"id", id},
          {"transform", at(x, y)},
          {"components", Json::array({{{"class", "Image"}, {"sprite", sprite}},
                                      {{"class", "Button"}, {"onClick", onClick}}})},
          {"children", Json::array({label(name)})}};
}

// Describes a click, to be placed in an `onClick` or `pointerClick` list; nothing is called here.
// `target` is the id of an object and `component` the class of one of its components, so the
// object with that id has to carry that class.
Json call(const std::string& target, const std::string& component, const std::string& operation) {
  return {{"target", target}, {"operation", operation}, {"component", component}};
}

// The navigation menu, kept from the title page on: a pinch or the Menu button opens it.
Json pageButton(const std::string& name, const std::string& id, const std::string& scene,
                double x) {
  // The click goes to the button itself: `id` is both the object's id and the target, and the
  // ChangeScene component beside the relay holds the scene, which has to be a name from the list
  // in story.json.
  return {
      {"name", name},
      {"id", id},
      {"transform", at(x, 40)},
      {"components",
       Json::array({{{"class", "Image"}, {"sprite", "Sprites/ui_button.png"}},
                    {{"class", "Animator"}, {"controller", "Animations/button.controller.json"}},
                    {{"class", "UIEventRelay"},
                     {"pointerClick", Json::array({call(id, "ChangeScene", "ChangeSceneNow")})}},
                    {{"class", "ChangeScene"}, {"sceneToLoad", scene}}})},
      {"children", Json::array({label(name)})}};
}

Json ageGate() {
  Json pad = Json::array(
      {{{"name", "Label"},
        {"transform", at(0, 250)},
        {"components",
         Json::array({{{"class", "Text"}, {"text", "Grown-ups only: how old are you?"}}})}},
       {{"name", "InputYear"},
        {"id", "input-year"},
        {"transform", at(0, 190)},
        {"components", Json::array({{{"class", "Text"}}})}}});
  // Lays out 1 to 9 in rows of three, then 0, which comes as the tenth turn (10 % 10).
  // Whole-number division picks the row: 5 gives x = -120 + 120 * 1 = 0 and y = 110 - 90 * 1 = 20;
  // 9 gives 120 and -70. The tenth is set by hand to 0 and -160, the middle of the next row.
  for (int digit = 1; digit <= 10; ++digit) {
    const int shown = digit % 10;
    const double x = digit == 10 ? 0 : -120 + 120 * ((digit - 1) % 3);
    const double y = digit == 10 ? -160 : 110 - 90 * ((digit - 1) / 3);
    Json press = call("age-gate", "AgeGate", "AppendNumber");
    press["stringParameter"] = std::to_string(shown);
    pad.push_back(button(std::to_string(shown), "digit-" + std::to_string(shown), x, y,
                         Json::array({press}), "Sprites/ui_digit.png"));
  }
  pad.push_back(button("Check", "check-age", 200, -240,
                       Json::array({call("age-gate", "AgeGate", "ActivateAgeCheck")})));
  pad.push_back(button("Close", "close-gate", -200, -240,
                       Json::array({call("age-gate", "AgeGate", "Deactivate")})));
  // The gate starts inactive and has sorting order 20 where the menu's canvas has 0. `menu` refers
  // to the `$id` of the Menu component in `uiController`, so the gate needs that component in the
  // same scene.
  return {{"name", "AgeGate"},
          {"id", "age-gate"},
          {"active", false},
          {"transform", at(512, 384)},
          {"components", Json::array({{{"class", "Canvas"}, {"sortingOrder", 20}},
                                      {{"class", "AgeGate"},
                                       {"inputYear", "input-year"},
                                       {"verifyDelay", 1},
                                       {"menu", "menu"},
                                       {"helpAudio", "Audio/gate_help.wav"}}})},
          {"children",
           Json::array({{{"name", "Backdrop"},
                         {"transform", at(512, 384)},
                         {"components",
                          Json::array({{{"class", "Image"}, {"sprite", "Sprites/ui_gate.png"}}})},
                         {"children", pad}}})}};
}

Json uiController() {
  // The panel waits at y = -300, the first position key of the slide clip, so it does not jump
  // when the clip starts. The clip's paths use the names `MenuPanel` and `Close`, not the ids:
  // renaming either here calls for the same change in `writeAnimations`.
  Json menuPanel = {
      {"name", "MenuPanel"},
      {"id", "menu-panel"},
      {"transform", at(512, -300)},
      {"components", Json::array({{{"class", "Image"}, {"sprite", "Sprites/ui_panel.png"}}})},
      {"children",
       Json::array(
           {{{"name", "Label"},
             {"transform", at(0, 190)},
             {"components", Json::array({{{"class", "Text"}, {"text", "Where shall we go?"}}})}},
            pageButton("Title", "page-title", "01_Title", -250),
            pageButton("Ball", "page-tap", "02_Tap", 0),
            pageButton("Basket", "page-drag", "03_Drag", 250),
            // Behind the parental gate: the publisher's page of their other books.
            {{"name", "Grown-ups"},
             {"id", "grown-ups"},
             {"transform", at(-150, -150)},
             {"components",
              Json::array({{{"class", "Image"}, {"sprite", "Sprites/ui_button.png"}},
                           {{"class", "Button"},
                            {"onClick", Json::array({call("grown-ups", "MoreAppsButton",
                                                          "ActivateAgeGate")})}},
                           {{"class", "MoreAppsButton"}, {"ageGate", "age-gate"}}})},
             {"children", Json::array({label("Grown-ups")})}},
            {{"name", "Close"},
             {"id", "menu-close"},
             {"transform", at(150, -150)},
             {"components",
              Json::array(
                  {{{"class", "Image"}, {"sprite", "Sprites/ui_button.png"}},
                   {{"class", "Button"},
                    {"onClick", Json::array({call("menu-close", "MenuCloseButton", "CloseMenu")})}},
                   {{"class", "MenuCloseButton"}, {"menu", "menu"}}})},
             {"children", Json::array({label("Close")})}}})}};
  // Two kinds of reference meet in the Menu component: `targetAnimation` names a component by its
  // `$id`, while `menuObject`, `buttons` and `closeButton` name objects by their `id`. A page
  // button added to the panel needs its id in `buttons` too.
  return {{"name", "UIController"},
          {"id", "ui-controller"},
          {"tag", "UIController"},
          {"components",
           Json::array({{{"class", "UIController"}},
                        {{"class", "Canvas"}, {"sortingOrder", 0}},
                        {{"class", "PinchGesture"}, {"scaler", 0.5}, {"checkDistance", 20}},
                        {{"class", "Animation"},
                         {"$id", "menu-slide"},
                         {"clips", Json::array({"Animations/menu_slide.anim.json"})}},
                        {{"class", "Menu"},
                         {"$id", "menu"},
                         {"isInMainMenu", true},
                         {"menuObject", "menu-panel"},
                         {"ccButton", "cc-button"},
                         {"menuButton", "menu-button"},
                         {"menuButtonCollider", "menu-button-collider"},
                         {"targetAnimation", "menu-slide"},
                         {"animationName", "menu_slide"},
                         {"buttons", Json::array({"page-title", "page-tap", "page-drag"})},
                         {"closeButton", "menu-close"}},
                        {{"class", "Platform"}}})},
          {"children",
           Json::array(
               {{{"name", "CCButton"},
                 {"id", "cc-button"},
                 {"transform", at(54, 714)},
                 {"components",
                  Json::array({{{"class", "Image"}, {"sprite", "Sprites/ui_round.png"}}})},
                 {"children", Json::array({smallLabel("CC")})}},
                {{"name", "MenuButton"},
                 {"id", "menu-button"},
                 {"tag", "NavMenuButton"},
                 {"transform", at(970, 714)},
                 {"components",
                  Json::array(
                      {{{"class", "Image"}, {"sprite", "Sprites/ui_round.png"}},
                       {{"class", "Animator"}, {"controller", "Animations/button.controller.json"}},
                       {{"class", "MenuOpenButton"}, {"menu", "menu"}},
                       {{"class", "Button"},
                        {"onClick",
                         Json::array({call("menu-button", "MenuOpenButton", "ToggleMenu")})}}})},
                 {"children", Json::array({smallLabel("Menu")})}},
                {{"name", "MenuButtonCollider"},
                 {"id", "menu-button-collider"},
                 {"transform", at(970, 714)}},
                menuPanel,
                ageGate()})}};
}

// What every page has: a camera that shows the pictures pixel for pixel, the sky, the
// caption box, and the page's controller playing its one sequence.
Json page(const std::string& identifier, const std::string& next, const Json& events,
          const Json& objects) {
  // `identifier` ties the page together: for `tap` the controller lists `tap-sequence`, and the
  // Sequence object carries that `$id`. An empty `next` leaves `nextSceneName` out altogether
  // instead of writing an empty name.
  Json controller = {{"class", "LorekitController"}, {"identifier", identifier}};
  if (!next.empty()) controller["nextSceneName"] = next;
  controller["allSequences"] = Json::array({{{"sequence", identifier + "-sequence"}}});
  // The camera's size is half the height it shows: 3.84 gives 7.68 units for the 768 rows of the
  // sky, or 100 pixels to the unit. The collider sizes on the pages follow from it, 2 x 2 for the
  // 200-pixel ball.
  Json all = Json::array(
      {{{"name", "Camera"},
        {"transform", at(0, 0, -10)},
        {"components", Json::array({{{"class", "Camera"}, {"orthographicSize", 3.84}}})}},
       {{"name", "Sky"},
        {"transform", at(0, 0, 5)},
        {"components", Json::array({{{"class", "SpriteRenderer"},
                                     {"sprite", "Sprites/sky.png"},
                                     {"sortingOrder", -10}}})}},
       {{"name", "Controller"}, {"components", Json::array({controller})}},
       {{"name", "Sequence"},
        {"components", Json::array({{{"class", "LorekitSequence"},
                                     {"$id", identifier + "-sequence"},
                                     {"scriptEvents", events}}})}}});
  // `objects` has to be an array, even for one object: looping over a single object would append
  // its field values instead.
  for (const Json& object : objects) all.push_back(object);
  all.push_back(
      {{"name", "Captions"},
       {"tag", "ClosedCaptioning"},
       {"transform", at(512, 80)},
       {"components", Json::array({{{"class", "Text"}, {"size", {920, 90}}, {"fontSize", 32}}})}});
  return {{"objects", all}};
}

// `sound` is a name without folder or ending: `tap` becomes Audio/tap.wav. It has to be in the
// sound table of `writeNewBook`, and the caption file has an entry under the same name.
Json narrate(const std::string& sound) {
  return {{"class", "PlaySound"},
          {"channel", "voice"},
          {"sound", {{"asset", "Audio/" + sound + ".wav"}}}};
}

// Of the three pages only this one brings the UI controller, with the menu and the age gate in it.
// The wait of 4 seconds is longer than the 2.5 second tone.
Json titlePage() {
  return page("title", "02_Tap",
              Json::array({narrate("title"), {{"class", "WaitForSeconds"}, {"secondsToWait", 4}}}),
              Json::array({uiController(),
                           {{"name", "Title"},
                            {"transform", at(512, 480)},
                            {"components",
                             Json::array({{{"class", "Text"},
                                           {"text", "My First Book"},
                                           {"size", {720, 110}},
                                           {"fontSize", 48}},
                                          {{"class", "Localization"}, {"id", "BOOK-TITLE"}}})}}}));
}

// `ball-tapped` links the ball to the sequence: the ball's click component carries it and the
// second event waits for it, so the two strings must agree. `wiggle` must likewise be a trigger in
// the wiggle controller. The closing 1.5 seconds cover the 0.6 second wiggle and the 0.3 second
// boing.
Json tapPage() {
  // The tap wiggles the ball and boings; a moment later the book goes on.
  return page(
      "tap", "03_Drag",
      Json::array({narrate("tap"),
                   {{"class", "WaitForString"}, {"stringToWaitFor", "ball-tapped"}},
                   {{"class", "AnimatorTrigger"},
                    {"targetAnimator", "ball-animator"},
                    {"triggerName", "wiggle"}},
                   {{"class", "PlaySound"},
                    {"channel", "effects"},
                    {"sound", {{"asset", "Audio/boing.wav"}}}},
                   {{"class", "WaitForSeconds"}, {"secondsToWait", 1.5}}}),
      Json::array(
          {{{"name", "Ball"},
            {"id", "ball"},
            {"components",
             Json::array({{{"class", "SpriteRenderer"}, {"sprite", "Sprites/ball.png"}},
                          {{"class", "BoxCollider2D"}, {"size", {2, 2}}},
                          {{"class", "Animator"},
                           {"$id", "ball-animator"},
                           {"controller", "Animations/wiggle.controller.json"}},
                          {{"class", "LorekitTriggerOnClick"}, {"aValue", "ball-tapped"}}})}}}));
}

// The basket carries `apple-in-basket`, the word the sequence waits for before the closing
// narration, and lists the apple by its id. Both objects' places are repeated in `playThrough`, so
// moving either means changing the drag there.
Json dragPage() {
  return page(
      "drag", "",
      Json::array({narrate("drag"),
                   {{"class", "WaitForString"}, {"stringToWaitFor", "apple-in-basket"}},
                   narrate("well_done")}),
      Json::array({{{"name", "Apple"},
                    {"id", "apple"},
                    {"transform", at(-3, -1.5)},
                    {"components",
                     Json::array({{{"class", "SpriteRenderer"}, {"sprite", "Sprites/apple.png"}},
                                  {{"class", "BoxCollider2D"}, {"size", {1, 1}}},
                                  {{"class", "LorekitDraggable"}}})}},
                   {{"name", "Basket"},
                    {"transform", at(3, -1.5)},
                    {"components",
                     Json::array({{{"class", "SpriteRenderer"}, {"sprite", "Sprites/basket.png"}},
                                  {{"class", "BoxCollider2D"}, {"size", {2.4, 1.4}}},
                                  {{"class", "LorekitDragReceiver"},
                                   {"lorekitTrigger", "apple-in-basket"},
                                   {"allDraggableObjects", Json::array({"apple"})},
                                   {"numberNeeded", 1}}})}}}));
}

Json track(const std::string& path, const Json& keys) {
  return {{"path", path}, {"keys", keys}};
}

Json key(double time, const Json& value) {
  return {{"time", time}, {"value", value}};
}

engine::Status writeAnimations(const fs::path& folder) {
  // ButtonOut leads back to `up` as ButtonUp does; without it a button the pointer has left would
  // stay in `down`, at 0.9 size. In the menu clip `Close` turns active at 0.45, just before the
  // panel arrives at 0.5. The wiggle's keys change by an even 100 per second (15 in 0.15, 30 in
  // 0.3) and end at 0, where they began, so going back to `still` makes no jump.
  const std::pair<const char*, Json> files[] = {
      {"Animations/menu_slide.anim.json",
       {{"length", 0.5},
        {"positionTracks",
         Json::array(
             {track("MenuPanel", Json::array({key(0, {512, -300, 0}), key(0.5, {512, 384, 0})}))})},
        {"activeTracks",
         Json::array({track("MenuPanel/Close", Json::array({key(0, false), key(0.45, true)}))})}}},
      {"Animations/button.controller.json",
       {{"defaultState", "up"},
        {"states", Json::array({{{"name", "up"}, {"clip", "Animations/button_up.anim.json"}},
                                {{"name", "down"}, {"clip", "Animations/button_down.anim.json"}}})},
        {"transitions",
         Json::array({{{"from", "up"}, {"to", "down"}, {"trigger", "ButtonDown"}},
                      {{"from", "down"}, {"to", "up"}, {"trigger", "ButtonUp"}},
                      {{"from", "down"}, {"to", "up"}, {"trigger", "ButtonOut"}}})}}},
      {"Animations/button_up.anim.json",
       {{"length", 0.1},
        {"scaleTracks", Json::array({track("", Json::array({key(0, {1, 1, 1})}))})}}},
      {"Animations/button_down.anim.json",
       {{"length", 0.1},
        {"scaleTracks", Json::array({track("", Json::array({key(0, {0.9, 0.9, 1})}))})}}},
      {"Animations/wiggle.controller.json",
       {{"defaultState", "still"},
        {"states", Json::array({{{"name", "still"}, {"clip", nullptr}},
                                {{"name", "wiggle"}, {"clip", "Animations/wiggle.anim.json"}}})},
        {"transitions",
         Json::array(
             {{{"from", "still"}, {"to", "wiggle"}, {"trigger", "wiggle"}},
              {{"from", "wiggle"}, {"to", "still"}, {"hasExitTime", true}, {"exitTime", 1}}})}}},
      {"Animations/wiggle.anim.json",
       {{"length", 0.6},
        {"rotationTracks", Json::array({track("", Json::array({key(0, 0), key(0.15, 15),
                                                               key(0.45, -15), key(0.6, 0)}))})}}},
  };
  for (const auto& [path, json] : files)
    if (auto written = writeJson(folder, path, json); !written) return written;
  return {};
}

// The captions name text ids; the translation table has each in the book's two languages.
engine::Status writeTexts(const fs::path& folder) {
  // The ids are the names given to `narrate`. `tap` holds two text ids with a line break between
  // them, so the raw string must not be indented or joined at that place.
  const std::string captions = R"(<?xml version="1.0" encoding="utf-8"?>
<captions>
  <string id="title">BOOK-TITLE-NARRATION</string>
  <string id="tap" timings="1.5">TAP-1
TAP-2</string>
  <string id="drag">DRAG</string>
  <string id="well_done">WELL-DONE</string>
</captions>
)";
  if (auto written = writeText(folder, "Resources/Strings.xml", captions); !written) return written;
  // `Json::array` is needed here: each entry is a pair of strings, so bare braces would make the
  // whole an object with the text ids as keys instead of a list of pairs.
  const Json english = Json::array({{"BOOK-TITLE", "My First Book"},
                                    {"BOOK-TITLE-NARRATION", "This is my first book."},
                                    {"TAP-1", "Here is a red ball."},
                                    {"TAP-2", "Tap it!"},
                                    {"DRAG", "Put the apple in the basket."},
                                    {"WELL-DONE", "Well done!"}});
  const Json french = Json::array({{"BOOK-TITLE", "Mon premier livre"},
                                   {"BOOK-TITLE-NARRATION", "Voici mon premier livre."},
                                   {"TAP-1", "Voici une balle rouge."},
                                   {"TAP-2", "Touche-la !"},
                                   {"DRAG", "Mets la pomme dans le panier."},
                                   {"WELL-DONE", "Bravo !"}});
  return writeJson(folder, "Resources/Translations.json",
                   {{"languages", {{"english", english}, {"french", french}}}});
}

// The timeline `lorekit play --headless --input input/play-through.json` plays: a tap on the
// ball, then the apple into the basket.
Json playThrough() {
  // The times follow the waits on the pages. The title page waits 4 seconds, so the tap at 5.5
  // comes after it; the tap page then waits 1.5 seconds more, to about 7, and the drag starts at
  // 9. Longer waits there call for later times here.
  Json steps = Json::array();
  steps.push_back({{"time", 5.5}, {"units", "world"}, {"tap", {0, 0}}});
  steps.push_back({{"time", 9},
                   {"units", "world"},
                   {"drag", {{"from", {-3, -1.5}}, {"to", {3, -1.5}}, {"seconds", 0.5}}}});
  return steps;
}

}  // namespace

engine::Status writeNewBook(const fs::path& folder) {
  std::error_code ec;
  // A missing folder and an empty one pass; a file or a folder with something in it is refused, so
  // its contents are not overwritten. The directory test has to come before `is_empty`, which is
  // also true for a file of zero length.
  if (fs::exists(folder, ec) && (!fs::is_directory(folder, ec) || !fs::is_empty(folder, ec)))
    return engine::Error{folder.string() +
                         ": already exists and is not an empty folder; name a new one"};
  fs::create_directories(folder, ec);
  // `ec` is tested and not the return value, which is false for a folder that was already there.
  if (ec) return engine::Error{folder.string() + ": cannot be made (" + ec.message() + ")"};
  const Json story = {
      {"title", "My First Book"},
      {"scenes", Json::array({"01_Title", "02_Tap", "03_Drag"})},
      {"settings", {{"publisherHost", "www.example.com"}, {"languages", "english french"}}}};
  // The list is built before the loop begins, so the five files are all attempted even if the
  // first fails; the loop then returns the first error in this order.
  for (auto written : {writeJson(folder, "story.json", story),
                       writeJson(folder, "scenes/01_Title.json", titlePage()),
                       writeJson(folder, "scenes/02_Tap.json", tapPage()),
                       writeJson(folder, "scenes/03_Drag.json", dragPage()),
                       writeJson(folder, "input/play-through.json", playThrough())})
    if (!written) return written;
  // From here a step runs only when the one before it succeeded. Files written before a failure
  // stay, and a folder that holds them is refused on the next run.
  if (auto written = writeAnimations(folder); !written) return written;
  if (auto written = writeTexts(folder); !written) return written;
  if (auto written = writePictures(folder); !written) return written;
  // File name, length in seconds and pitch in hertz. The first four are the names `narrate` is
  // given; `boing` and `gate_help` are used by path in `tapPage` and `ageGate`.
  const std::tuple<const char*, double, double> sounds[] = {
      {"title", 2.5, 440},     {"tap", 2.5, 494},   {"drag", 2, 523},
      {"well_done", 1.5, 659}, {"boing", 0.3, 220}, {"gate_help", 1, 330}};
  for (const auto& [name, seconds, pitch] : sounds)
    if (auto written = writeTone(folder, std::string("Audio/") + name + ".wav", seconds, pitch);
        !written)
      return written;
  return {};
}

int runNew(const fs::path& folder) {
  // A failure of any kind gives kExitUsage, with the message on standard error; the hints on what
  // to do next go to standard output.
  if (auto written = writeNewBook(folder); !written) {
    std::cerr << "lorekit new: " << written.message() << "\n";
    return kExitUsage;
  }
  std::cout << "lorekit new: wrote a book in " << folder.string() << "\n"
            << "  play it:   lorekit play " << folder.string() << "\n"
            << "  check it:  lorekit check " << folder.string() << "\n"
            << "docs/tutorial.md explains every file.\n";
  return 0;
}

}  // namespace lorekit_player
