// Broken story folders: each case breaks one place of an otherwise playable story and
// expects openStory to refuse the whole story with one message naming the file, the place
// (a JSON pointer, or a line and column) and what is wrong. Some cases put a folder, a FIFO,
// a link or an oversized file where a story file belongs; none of them may block.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/json_depth.h"
#include "engine/story/scene_file.h"
#include "engine/story/story.h"
#include "story/fifo_guard.h"
#include "story/oversized_media.h"
#include "story/temp_story.h"

namespace {

using story_test::TempDir;

// These two paths are keys in the map from baseStory(), so a case that lists the same key in its
// files replaces the good scene or the good script rather than adding a second one.
constexpr const char* kScene = "scenes/Main.json";
// The "s" in this name is the assetGUID that the default sequence in Scene carries. Change one
// without the other and the base story no longer has the script its sequence asks for.
constexpr const char* kScript = "Resources/Lorekit/s_Resource.json";

// Controller at /objects/0/components/0, sequence at /objects/1/components/0, lamp at
// /objects/2. Each setter replaces one part of the otherwise valid scene.
class Scene {
 public:
  // A setter replaces its whole part and merges nothing. A case that passes only `"identifer":
  // "broken"` also drops the default allSequences list. The setters return the scene itself, so
  // calls can be chained on a temporary and finished with text().
  Scene& controller(std::string fields) { return set(controller_, std::move(fields)); }
  Scene& sequence(std::string fields) { return set(sequence_, std::move(fields)); }
  // Takes a complete JSON value with its own braces, unlike the setters for controller, sequence
  // and lamp, which take bare members to be put between braces that text() writes.
  Scene& cachedObjects(std::string value) { return set(cachedObjects_, std::move(value)); }
  Scene& lamp(std::string fields) { return set(lamp_, std::move(fields)); }
  // More objects after the lamp, each with a leading comma.
  Scene& extraObjects(std::string objects) { return set(extraObjects_, std::move(objects)); }

  // Joins the parts by plain concatenation, so nothing checks or escapes them, which is what lets
  // a case plant broken JSON. The controller and sequence fields follow a comma and must not be
  // empty, or the base scene itself stops being valid JSON. The fixed "$id" of "seq" is what
  // allSequences refers to. Extra objects come straight after the lamp's closing brace, hence
  // their leading comma, and the first of them lands at /objects/3.
  std::string text() const {
    return R"({"objects": [
  {"name": "Controller", "components": [{"class": "LorekitController", )" +
           controller_ + R"(}]},
  {"name": "Sequence", "components": [{"class": "LorekitSequence", "$id": "seq", )" +
           sequence_ + R"(, "cachedObjects": )" + cachedObjects_ + R"(}]},
  {)" + lamp_ +
           "}" + extraObjects_ + "\n]}\n";
  }

 private:
  // Shared by the setters: the text is taken by value and moved into the chosen member, and the
  // returned reference keeps the chain going on the same scene.
  Scene& set(std::string& part, std::string value) {
    part = std::move(value);
    return *this;
  }
  // The reference "seq" resolves to the "$id" that text() writes into the sequence component.
  // Cases that want this reference to fail replace the whole controller part.
  std::string controller_ = R"("identifier": "broken", "allSequences": [{"sequence": "seq"}])";
  std::string sequence_ = R"("assetGUID": "s")";
  // Two nested tables, each a keyList and a valueList matched by index. The outer key "log" is the
  // eventGuid of the second event in kGoodEvents. In the inner table the key "lamp" is a name,
  // while the value "lamp" is the id of the object at /objects/2.
  std::string cachedObjects_ =
      R"({"keyList": ["log"], "valueList": [{"keyList": ["lamp"], "valueList": ["lamp"]}]})";
  // The id must stay when a case replaces this part, because the default cachedObjects binds to
  // it. Without it the scene would hold a dangling reference besides the problem under test, and
  // the check for exactly one message would be at risk.
  std::string lamp_ = R"("name": "Lamp", "id": "lamp")";
  std::string extraObjects_;
};

// The events are pasted unchecked between the list brackets, so a caller separates several with
// commas itself and may pass something that is no event. Whatever is passed already sits two JSON
// levels deep, inside the object and its list: nestedLists(256) here makes 258 levels.
std::string scriptText(const std::string& events) {
  return R"({"scriptEvents": [)" + events + "]}\n";
}

// The guid "log" must match the outer key in the default cachedObjects of Scene.
const std::string kGoodEvents =
    R"({"class": "WaitForSeconds", "eventGuid": "wait", "secondsToWait": 1},
       {"class": "TestDebugLog", "eventGuid": "log", "message": "done"})";

// Builds a fresh map on each call, so a test can write it out and then overwrite single files
// without affecting other tests. TheUnbrokenBaseStoryOpens checks that this story is accepted,
// which the broken cases rely on.
std::map<std::string, std::string> baseStory() {
  return {{"story.json", R"({"title": "Broken", "scenes": ["Main"]})"},
          {kScene, Scene().text()},
          {kScript, scriptText(kGoodEvents)}};
}

// A chain of `levels` objects, each the only child of the one before.
std::string nestedObjects(int levels) {
  // First writes the openings, then as many closings, so the innermost object ends with an empty
  // children list. Two levels give `{"name": "n", "children": [{"name": "n", "children": []}]}`.
  // Zero levels give an empty string, which would leave a dangling comma where callers put ", " in
  // front.
  std::string text;
  for (int level = 0; level < levels; ++level) text += R"({"name": "n", "children": [)";
  for (int level = 0; level < levels; ++level) text += "]}";
  return text;
}

// A list holding a list, `levels` deep.
std::string nestedLists(int levels) {
  // Two levels give `[[]]`. The count must not be negative, since the cast would turn it into a
  // huge size.
  return std::string(static_cast<size_t>(levels), '[') +
         std::string(static_cast<size_t>(levels), ']');
}

// What the single message has to say. With a pointer, the message must begin with the file, the
// pointer and a colon after each; without one, the file name only has to occur somewhere in it.
// The fragment may stand anywhere in the message.
struct Expected {
  std::string file;
  // Also holds a "line L, column C" place for text that does not parse. In `{"title": 1e400` the
  // number fills columns 11 to 15, and the expected column is 15, its last character. Syntax cases
  // that leave the place absent do not have it checked.
  std::optional<std::string> pointer;  // absent for problems of a whole file
  std::string fragment;
};

// What takes the place of a story file instead of a file.
enum class NoFile { Folder, Fifo, LinkToDevZero, SparseOverSceneLimit };

// The cases fill these fields by position, so reordering them breaks the table or silently swaps
// the two string maps. The field noFiles stands last and has a default so that cases without
// special files can leave it out.
struct BrokenCase {
  std::string name;
  std::map<std::string, std::string> files;         // written over the base story
  // The test writes the text to a file named target.json in a second temporary folder and puts a
  // link to it at the story path. That one name is shared by the entries of a case, so two entries
  // could not have different texts.
  std::map<std::string, std::string> outsideLinks;  // story path -> text of a file outside it
  Expected expected;
  std::map<std::string, NoFile> noFiles = {};  // story path -> what is put there
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenCase. Without it a failing case would be described by a dump of the struct's raw bytes
// instead of its name.
void PrintTo(const BrokenCase& broken, std::ostream* out) {
  *out << broken.name;
}

// Builds the table that BrokenStory runs through. A new case has to break exactly one thing,
// because the test accepts a single message: whatever else it replaces must remain valid,
// including ids and guids that other parts refer to.
std::vector<BrokenCase> brokenCases() {
  // Opens the inner table and leaves its valueList unfinished; bindingTo adds the value and closes
  // both tables.
  const std::string one = R"({"keyList": ["lamp"], "valueList": [)";
  auto bindingTo = [&](const std::string& value) {
    // For the value `"ghost"` this yields `{"keyList": ["log"], "valueList": [{"keyList":
    // ["lamp"], "valueList": ["ghost"]}]}`. The value is raw JSON, so an id needs its own quotes
    // and an asset is passed as an object.
    return R"({"keyList": ["log"], "valueList": [)" + one + value + "]}]}";
  };
  // Where a value given to bindingTo ends up: the sequence is object 1, the first valueList/0 is
  // the table for "log", and the second is the value for "lamp".
  const std::string pathPointer = "/objects/1/components/0/cachedObjects/valueList/0/valueList/0";
  // 100,000 names, then a repeat of name 4321.
  std::string manyNames = R"({"keyList": ["log"], "valueList": [{"keyList": [)";
  // Grows in step with the names so that both lists end with 100,001 entries. Were the lengths
  // unequal, the case would break a second rule besides the repeated name.
  std::string manyLamps;
  // Writes n0 to n99999 at indexes 0 to 99999, each with a trailing comma. The closing part then
  // adds "n4321" at index 100000, so the expected message points at keyList/100000 and names entry
  // 4321 as the earlier one.
  for (int i = 0; i < 100000; ++i) {
    manyNames += "\"n" + std::to_string(i) + "\", ";
    manyLamps += R"("lamp", )";
  }
  manyNames += R"("n4321"], "valueList": [)" + manyLamps + R"("lamp"]}]})";
  // The first extra object is /objects/3 and counts as level 1.
  std::string tooDeepObject = "/objects/3";
  // Adds one step for each level below the first. With the limit of 64 that the expected message
  // states, the chain has 65 objects and the pointer gets 64 steps, which lead to the first object
  // past the limit. The number in the message is written out by hand and must follow the constant
  // if that changes.
  for (int level = 1; level < engine::kMaxObjectNesting + 1; ++level)
    tooDeepObject += "/children/0";
  // Several entries sit just past a limit, so their numbers matter. The text of 16385 bytes is one
  // more than the 16384 allowed. The 16385 x 2 picture has only 32770 pixels, so just its side is
  // too long, while 24000 x 24000 makes 576,000,000 pixels and breaks both picture limits. Asset
  // cases that expect a complaint about content also write the asset file; those about a bad path
  // need none, as the path itself must be refused.
  return {
      {"ObjectsNestTooDeep",
       {{kScene, Scene().extraObjects(", " + nestedObjects(engine::kMaxObjectNesting + 1)).text()}},
       {},
       {kScene, tooDeepObject, "objects nest deeper than 64 levels"}},
      {"SceneJsonNestsTooDeep",
       {{kScene, Scene().sequence(R"("assetGUID": )" + nestedLists(13000)).text()}},
       {},
       {kScene, std::nullopt, "the JSON nests deeper than 256 levels"}},
      {"ScriptJsonNestsTooDeep",
       {{kScript, scriptText(nestedLists(engine::kMaxJsonDepth))}},
       {},
       {kScript, std::nullopt, "the JSON nests deeper than 256 levels"}},
      {"ManifestJsonNestsTooDeep",
       {{"story.json",
         R"({"title": "Broken", "scenes": ["Main"], "x": )" + nestedLists(300) + "}"}},
       {},
       {"story.json", std::nullopt, "the JSON nests deeper than 256 levels"}},
      {"ManifestIsAFolder",
       {},
       {},
       {"story.json", std::nullopt, "story.json: not a regular file"},
       {{"story.json", NoFile::Folder}}},
      {"ManifestIsLinkLeadingOutside",
       {},
       {{"story.json", R"({"title": "Broken", "scenes": ["Main"]})"}},
       {"story.json", std::nullopt, "path \"story.json\" leads outside the story folder"}},
      {"ManifestNumberTooLargeForADouble",
       {{"story.json", R"({"title": 1e400, "scenes": ["Main"]})"}},
       {},
       {"story.json", "line 1, column 15", "not valid JSON"}},
      {"SceneFileIsFifo",
       {},
       {},
       {kScene, std::nullopt, "scenes/Main.json: not a regular file"},
       {{kScene, NoFile::Fifo}}},
      {"SceneFileIsLinkToDevZero",
       {},
       {},
       {kScene, std::nullopt, "path \"scenes/Main.json\" leads outside the story folder"},
       {{kScene, NoFile::LinkToDevZero}}},
      {"SceneFileOverTheSizeLimit",
       {},
       {},
       {kScene, std::nullopt, "scenes/Main.json: larger than the limit of 16 MiB for a scene file"},
       {{kScene, NoFile::SparseOverSceneLimit}}},
      {"SceneNumberTooLargeForADouble",
       {{kScene, "{\"objects\": [\n  1e400]}"}},
       {},
       {kScene, "line 2, column 7", "not valid JSON"}},
      {"ScriptAssetIsAFolder",
       {},
       {},
       {kScript, std::nullopt, "Resources/Lorekit/s_Resource.json: not a regular file"},
       {{kScript, NoFile::Folder}}},
      {"TranslationTableIsAFolder",
       {},
       {},
       {"Resources/Translations.json", std::nullopt,
        "Resources/Translations.json: not a regular file"},
       {{"Resources/Translations.json", NoFile::Folder}}},
      {"TranslationTableIsLinkLeadingOutside",
       {},
       {{"Resources/Translations.json", R"({"en": {}})"}},
       {"Resources/Translations.json", std::nullopt, "leads outside the story folder"}},
      {"CaptionResourceIsFifo",
       {},
       {},
       {"Resources/Strings.xml", std::nullopt, "Resources/Strings.xml: not a regular file"},
       {{"Resources/Strings.xml", NoFile::Fifo}}},
      {"UnknownComponentClass",
       {{kScene,
         Scene()
             .lamp(R"("name": "Lamp", "id": "lamp", "components": [{"class": "Lampshade"}])")
             .text()}},
       {},
       {kScene, "/objects/2/components/0/class", "unknown class \"Lampshade\""}},
      {"UnknownField",
       {{kScene, Scene().controller(R"("identifer": "broken")").text()}},
       {},
       {kScene, "/objects/0/components/0/identifer",
        "unknown field \"identifer\" for LorekitController"}},
      {"WrongTypeInScene",
       {{kScene, Scene().sequence(R"("assetGUID": 5)").text()}},
       {},
       {kScene, "/objects/1/components/0/assetGUID", "expected a string, got a number"}},
      {"WrongTypeInScript",
       {{kScript, scriptText(R"({"class": "WaitForSeconds", "eventGuid": "w",
                                 "secondsToWait": "three"})")}},
       {},
       {kScript, "/scriptEvents/0/secondsToWait", "expected a number, got a string"}},
      {"RunTimeFieldInScene",
       {{kScene, Scene().controller(R"("identifier": "broken", "sequenceIndex": 1)").text()}},
       {},
       {kScene, "/objects/0/components/0/sequenceIndex",
        "field \"sequenceIndex\" of LorekitController is run-time state and cannot be set in a "
        "story file"}},
      {"RunTimeFieldInScript",
       {{kScript, scriptText(R"({"class": "WaitForSeconds", "eventGuid": "w",
                                 "secondsToWait": 1, "elapsedTime": 0.5})")}},
       {},
       {kScript, "/scriptEvents/0/elapsedTime", "is run-time state"}},
      {"ReferenceToMissingId",
       {{kScene, Scene().controller(R"("allSequences": [{"sequence": "nowhere"}])").text()}},
       {},
       {kScene, "/objects/0/components/0/allSequences/0/sequence",
        "no object or component with id \"nowhere\" in this file"}},
      {"BindingToMissingId",
       {{kScene, Scene().cachedObjects(bindingTo(R"("ghost")")).text()}},
       {},
       {kScene, pathPointer, "no object or component with id \"ghost\""}},
      {"ComponentReferenceToObjectWithoutThatComponent",
       {{kScene, Scene().controller(R"("allSequences": [{"sequence": "lamp"}])").text()}},
       {},
       {kScene, "/objects/0/components/0/allSequences/0/sequence",
        "\"lamp\" is a GameObject, expected a LorekitSequence"}},
      {"DuplicateId",
       {{kScene, Scene().extraObjects(R"(, {"name": "Second Lamp", "id": "lamp"})").text()}},
       {},
       {kScene, "/objects/3/id", "the id \"lamp\" is used twice in this file"}},
      {"AbsolutePath",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "/etc/hostname"})")).text()}},
       {},
       {kScene, pathPointer, "is absolute"}},
      {"EmptyAssetPath",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": ""})")).text()}},
       {},
       {kScene, pathPointer, "an asset path must not be empty"}},
      {"ParentFolderPath",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "../outside.json"})")).text()}},
       {},
       {kScene, pathPointer, "may not contain \".\" or \"..\" parts"}},
      {"DotPath",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "./Resources/x.json"})")).text()}},
       {},
       {kScene, pathPointer, "may not contain \".\" or \"..\" parts"}},
      {"BackslashPath",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "Resources\\x.json"})")).text()}},
       {},
       {kScene, pathPointer, "write '/' between folders"}},
      {"PathThroughLinkLeadingOutside",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "Resources/escape.json"})")).text()}},
       {{"Resources/escape.json", "{}"}},
       {kScene, pathPointer, "path \"Resources/escape.json\" leads outside the story folder"}},
      {"SceneFileIsLinkLeadingOutside",
       {},
       {{kScene, Scene().text()}},
       {kScene, std::nullopt, "path \"scenes/Main.json\" leads outside the story folder"}},
      {"BindingToFileThatIsNoAudio",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "Audio/a.wav"})")).text()},
        {"Audio/a.wav", "plain text"}},
       {},
       {kScene, pathPointer, "Audio/a.wav: not a WAV or Ogg Vorbis file"}},
      {"BindingToSoundThatIsAFifo",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "Audio/a.wav"})")).text()}},
       {},
       {kScene, pathPointer, "Audio/a.wav: not a regular file"},
       {{"Audio/a.wav", NoFile::Fifo}}},
      {"BindingToTruncatedWav",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "Audio/cut.wav"})")).text()},
        {"Audio/cut.wav", "RIFF"}},
       {},
       {kScene, pathPointer, ": Audio/cut.wav: "}},
      {"BindingToBrokenOgg",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "Audio/bad.ogg"})")).text()},
        {"Audio/bad.ogg", "OggS and then nothing"}},
       {},
       {kScene, pathPointer, ": Audio/bad.ogg: "}},
      {"BindingToMissingPicture",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "Sprites/gone.png"})")).text()}},
       {},
       {kScene, pathPointer, "asset file \"Sprites/gone.png\" does not exist"}},
      {"BindingToFileThatIsNoPicture",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "Sprites/a.png"})")).text()},
        {"Sprites/a.png", "plain text"}},
       {},
       {kScene, pathPointer, "Sprites/a.png: not a readable PNG image ("}},
      {"PictureOverThePixelLimit",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "Sprites/a.png"})")).text()},
        {"Sprites/a.png", story_test::pngHeaderClaiming(24000, 24000)}},
       {},
       {kScene, pathPointer,
        "Sprites/a.png: the picture is 24000 x 24000 pixels, over the limit of 16 megapixels "
        "(16777216 pixels) and 16384 pixels a side"}},
      {"PictureWithASideOverTheLimit",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "Sprites/a.png"})")).text()},
        {"Sprites/a.png", story_test::pngHeaderClaiming(16385, 2)}},
       {},
       {kScene, pathPointer, "Sprites/a.png: the picture is 16385 x 2 pixels, over the limit"}},
      {"SoundAtOneHertz",
       {{kScene, Scene().cachedObjects(bindingTo(R"({"asset": "Audio/a.wav"})")).text()},
        {"Audio/a.wav", story_test::wavAt(1, 10000)}},
       {},
       {kScene, pathPointer, "Audio/a.wav: has a sample rate of 1 Hz, outside 8000 to 192000 Hz"}},
      {"UiTextLongerThanALabelHolds",
       {{kScene,
         Scene()
             .extraObjects(R"(, {"name": "Label", "components": [{"class": "Text", "text": ")" +
                           std::string(16385, 'a') + R"("}]})")
             .text()}},
       {},
       {kScene, "/objects/3/components/0/text",
        "the text is 16385 bytes long, more than the 16384 a UI text may hold"}},
      {"ScriptNameWithParentFolder",
       {{kScene, Scene().sequence(R"("assetGUID": "../../outside")").text()}},
       {},
       {kScene, "/objects/1/components/0/assetGUID", "may not contain \".\" or \"..\" parts"}},
      {"AbsoluteScriptName",
       {{kScene, Scene().sequence(R"("assetGUID": "/tmp/s")").text()}},
       {},
       {kScene, "/objects/1/components/0/assetGUID", "is absolute"}},
      {"ScriptNameWithBackslash",
       {{kScene, Scene().sequence(R"("assetGUID": "..\\s")").text()}},
       {},
       {kScene, "/objects/1/components/0/assetGUID", "write '/' between folders"}},
      {"ObjectWithoutName",
       {{kScene, Scene().lamp(R"("id": "lamp")").text()}},
       {},
       {kScene, "/objects/2", "the object has no \"name\""}},
      {"ChildWithoutName",
       {{kScene,
         Scene().lamp(R"("name": "Lamp", "id": "lamp", "children": [{"tag": "Glow"}])").text()}},
       {},
       {kScene, "/objects/2/children/0", "the object has no \"name\""}},
      {"SceneJsonSyntax",
       {{kScene, R"({"objects": [{"name": "Lamp",}]})"}},
       {},
       {kScene, std::nullopt, "not valid JSON"}},
      {"ScriptJsonSyntax",
       {{kScript, R"({"scriptEvents": [)"}},
       {},
       {kScript, std::nullopt, "not valid JSON"}},
      {"ManifestJsonSyntax",
       {{"story.json", R"({"title": "Broken" "scenes": ["Main"]})"}},
       {},
       {"story.json", std::nullopt, "not valid JSON"}},
      {"ScriptWithUnknownEventClass",
       {{kScript, scriptText(R"({"class": "TestDebugLog", "eventGuid": "a", "message": "hi"},
                                {"class": "WaitForBell", "eventGuid": "b"})")}},
       {},
       {kScript, "/scriptEvents/1/class", "unknown class \"WaitForBell\""}},
      {"ScriptEventWithoutClass",
       {{kScript, scriptText(R"({"eventGuid": "nameless"})")}},
       {},
       {kScript, "/scriptEvents/0", "class"}},
      {"ScriptEventOfTheBaseClass",
       {{kScript, scriptText(R"({"class": "LorekitEvent", "eventGuid": "bare"})")}},
       {},
       {kScript, "/scriptEvents/0", "LorekitEvent"}},
      {"ScriptEntryThatIsNoEvent",
       {{kScript, scriptText(R"({"class": "LorekitSequence"})")}},
       {},
       {kScript, "/scriptEvents/0/class", "class \"LorekitSequence\" is not a LorekitEvent"}},
      {"CachedObjectsWithUnequalLists",
       {{kScene, Scene()
                     .cachedObjects(R"({"keyList": ["log", "wait"], "valueList": [
           {"keyList": ["lamp"], "valueList": ["lamp"]}]})")
                     .text()}},
       {},
       {kScene, "/objects/1/components/0/cachedObjects",
        "keyList has 2 entries but valueList has 1"}},
      {"CachedObjectsWithRepeatedEventGuid",
       {{kScene, Scene()
                     .cachedObjects(R"({"keyList": ["log", "log"], "valueList": [
           {"keyList": ["lamp"], "valueList": ["lamp"]},
           {"keyList": ["lamp"], "valueList": ["lamp"]}]})")
                     .text()}},
       {},
       {kScene, "/objects/1/components/0/cachedObjects/keyList/1", "this key repeats entry 0"}},
      {"StaticTableWithRepeatedName",
       {{kScene, Scene()
                     .cachedObjects(R"({"keyList": ["log"], "valueList": [
           {"keyList": ["lamp", "lamp"], "valueList": ["lamp", "lamp"]}]})")
                     .text()}},
       {},
       {kScene, "/objects/1/components/0/cachedObjects/valueList/0/keyList/1",
        "this key repeats entry 0"}},
      {"StaticTableWithManyNamesAndOneRepeat",
       {{kScene, Scene().cachedObjects(manyNames).text()}},
       {},
       {kScene, "/objects/1/components/0/cachedObjects/valueList/0/keyList/100000",
        "this key repeats entry 4321"}},
      {"StaticTableWithUnequalLists",
       {{kScene, Scene()
                     .cachedObjects(R"({"keyList": ["log"], "valueList": [
           {"keyList": ["lamp"], "valueList": []}]})")
                     .text()}},
       {},
       {kScene, "/objects/1/components/0/cachedObjects/valueList/0",
        "keyList has 1 entries but valueList has 0"}},
      {"UnknownEnumName",
       {{kScene, Scene()
                     .controller(R"("allSequences": [{"sequence": "seq",
                                                                 "behavior": "Keep"}])")
                     .text()}},
       {},
       {kScene, "/objects/0/components/0/allSequences/0/behavior",
        "unknown value \"Keep\" (one of \"DontDestroy\"=0 \"Destroy\"=1)"}},
      {"UnknownEnumNumber",
       {{kScene, Scene()
                     .controller(R"("allSequences": [{"sequence": "seq",
                                                                 "behavior": 7}])")
                     .text()}},
       {},
       {kScene, "/objects/0/components/0/allSequences/0/behavior", "unknown value 7"}},
      {"ManifestWithoutScenes",
       {{"story.json", R"({"title": "Broken", "scenes": []})"}},
       {},
       {"story.json", "/scenes", "the story needs at least one scene"}},
      {"ManifestWithSceneListOfTheWrongType",
       {{"story.json", R"({"title": "Broken", "scenes": "Main"})"}},
       {},
       {"story.json", "/scenes", "expected a list"}},
      {"ManifestListsSceneTwice",
       {{"story.json", R"({"title": "Broken", "scenes": ["Main", "Main"]})"}},
       {},
       {"story.json", "/scenes/1", "scene \"Main\" is listed twice"}},
      {"ManifestNamesMissingSceneFile",
       {{"story.json", R"({"title": "Broken", "scenes": ["Main", "Gone"]})"}},
       {},
       {"scenes/Gone.json", std::nullopt, "cannot be opened"}},
      {"ManifestWithUnknownKey",
       {{"story.json", R"({"title": "Broken", "scenes": ["Main"], "scene": "Main"})"}},
       {},
       {"story.json", "/scene", "unknown key \"scene\""}},
      {"ManifestWithResolutionOfOneSide",
       {{"story.json", R"({"title": "Broken", "scenes": ["Main"], "resolution": [1024]})"}},
       {},
       {"story.json", "/resolution", "expected [width, height] in whole pixels, each from 16"}},
      {"ManifestWithResolutionTooSmall",
       {{"story.json", R"({"title": "Broken", "scenes": ["Main"], "resolution": [1024, 8]})"}},
       {},
       {"story.json", "/resolution/1", "each from 16 to 8192, got 8"}},
      {"ManifestWithFractionalResolution",
       {{"story.json", R"({"title": "Broken", "scenes": ["Main"], "resolution": [1024.5, 768]})"}},
       {},
       {"story.json", "/resolution/0", "got 1024.5"}},
      {"ManifestWithFontThatIsNoFontFile",
       {{"story.json", R"({"title": "Broken", "scenes": ["Main"], "font": "Fonts/a.png"})"}},
       {},
       {"story.json", "/font", "\"Fonts/a.png\" is not a font file (expected a .ttf or .otf"}},
      {"ManifestWithMissingFont",
       {{"story.json", R"({"title": "Broken", "scenes": ["Main"], "font": "Fonts/a.ttf"})"}},
       {},
       {"story.json", "/font", "\"Fonts/a.ttf\" cannot be read: there is no such file"}},
      {"ManifestWithFontThatIsText",
       {{"story.json", R"({"title": "Broken", "scenes": ["Main"], "font": "Fonts/a.ttf"})"},
        {"Fonts/a.ttf", "not a font at all"}},
       {},
       {"story.json", "/font", "\"Fonts/a.ttf\" is not a TrueType or OpenType font"}},
      {"ManifestWithFontOutsideTheStory",
       {{"story.json", R"({"title": "Broken", "scenes": ["Main"], "font": "../a.ttf"})"}},
       {},
       {"story.json", "/font", "\"../a.ttf\" "}},
  };
}

// A final newline adds no empty entry, and an empty text gives an empty list. A blank line in the
// middle would count as an entry, so the counts checked below also rule out stray blank lines in a
// message.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// compare() cuts the range to the length of the text, so a text shorter than the prefix simply
// compares unequal and nothing is thrown.
bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Needs no shared set-up: it only ties the parameter type to TEST_P, and each test body creates
// its own folders.
class BrokenStory : public testing::TestWithParam<BrokenCase> {};

// Lays out one case on disk, opens it under the FIFO guard, and then checks the refusal from
// coarse to fine: that it did not wait, that it failed, that there is one message, and that the
// message names the right place.
TEST_P(BrokenStory, IsRefusedWithOneMessageNamingFileAndPlace) {
  const BrokenCase& broken = GetParam();
  TempDir story("broken-story");
  TempDir outside("outside-story");
  // The order counts: the good story goes down first, and the case's own files, links and special
  // files then take over paths such as scenes/Main.json. Written last, the base story would undo
  // the damage.
  story.write(baseStory());
  story.write(broken.files);
  for (const auto& [relative, text] : broken.outsideLinks)
    story.link(relative, outside.write("target.json", text));
  // Keeps the paths returned by story.fifo(), because the guard opens these FIFOs itself to
  // release a reader that is stuck on one.
  std::vector<std::filesystem::path> fifos;
  for (const auto& [relative, what] : broken.noFiles) {
    switch (what) {
      case NoFile::Folder:
        story.folder(relative);
        break;
      case NoFile::Fifo:
        fifos.push_back(story.fifo(relative));
        break;
      case NoFile::LinkToDevZero:
        // This device delivers zeros without end, so a loader that read it to the end of the file
        // would never finish. The guard cannot help here, as it only releases readers of the FIFOs
        // it is given; the link has to be refused before its target is read.
        story.link(relative, "/dev/zero");
        break;
      case NoFile::SparseOverSceneLimit:
        // 16,777,217 bytes, one more than the 16 MiB named in the expected message.
        story.sparse(relative, 16 * 1024 * 1024 + 1);
        break;
    }
  }

  // Set by callUnblocked, which clears it first and raises it only when it finds a FIFO with a
  // reader on it. The lambda runs on another thread and may refer to the local story folder, since
  // the call returns only after that thread has delivered its result.
  bool blocked = false;
  const auto opened =
      story_test::callUnblocked([&] { return engine::openStory(story.path()); }, fifos, blocked);
  // Checked apart from the refusal: a reader freed by the guard sees an empty file and may still
  // refuse the story, which would hide that it had waited.
  EXPECT_FALSE(blocked) << "reading the story waited on a FIFO";
  // An ASSERT, because the checks below read the error and there is none when the story was
  // accepted.
  ASSERT_FALSE(opened.ok()) << "the broken story was accepted";
  // The temporary folder's own path must not show up in the message, only paths relative to the
  // story.
  EXPECT_EQ(opened.error().message.find(story.path().string()), std::string::npos)
      << "files are named from the story folder: " << opened.error().message;
  const auto errors = lines(opened.error().message);
  // More than one line fails too, so follow-up complaints caused by the same defect are not
  // tolerated. It must stop the test here, as front() on an empty list is undefined.
  ASSERT_EQ(errors.size(), 1u) << opened.error().message;
  const std::string& error = errors.front();
  const Expected& expected = broken.expected;
  EXPECT_NE(error.find(expected.fragment), std::string::npos) << error;
  // Leaves before the pointer is dereferenced below, which would be undefined for an absent one.
  // The file name may stand anywhere here, since some of these messages quote it inside a phrase
  // such as `path "story.json" leads outside the story folder`.
  if (!expected.pointer) {
    EXPECT_NE(error.find(expected.file), std::string::npos) << error;
    return;
  }
  // Implied by the next check, but when both fail it shows that already the file is wrong and not
  // just the place in it.
  EXPECT_TRUE(startsWith(error, expected.file + ": ")) << error;
  // The closing colon makes the pointer match in full: an expected "/scene" is not satisfied by a
  // message about "/scenes".
  const std::string place = expected.file + ": " + *expected.pointer + ": ";
  EXPECT_TRUE(startsWith(error, place)) << error;
}

INSTANTIATE_TEST_SUITE_P(StoryFiles, BrokenStory, testing::ValuesIn(brokenCases()),
                         [](const testing::TestParamInfo<BrokenCase>& info) {
                           // The name becomes part of the test's name, so GoogleTest requires it
                           // to be unique in the table and made of letters, digits and underscores
                           // only.
                           return info.param.name;
                         });

// The control for the broken cases: if the base story were refused for some reason of its own,
// their failures would prove nothing about the part they break.
TEST(StoryFiles, TheUnbrokenBaseStoryOpens) {
  TempDir story("base-story");
  story.write(baseStory());
  const auto opened = engine::openStory(story.path());
  ASSERT_TRUE(opened.ok()) << opened.error().message;
  EXPECT_EQ(opened.value().title, "Broken");
  EXPECT_EQ(opened.value().scenes, std::vector<std::string>{"Main"});
}

// The accepting side of ObjectsNestTooDeep, with one object fewer in the chain. An object and its
// children list take two JSON levels, so 64 objects inside the outer object and list reach 130
// levels, well under the 256 allowed for JSON, and only the object limit is being tested.
TEST(StoryFiles, ObjectsNestedToTheLimitOpen) {
  TempDir story("deep-story");
  story.write(baseStory());
  story.write(kScene, Scene().extraObjects(", " + nestedObjects(engine::kMaxObjectNesting)).text());
  const auto opened = engine::openStory(story.path());
  EXPECT_TRUE(opened.ok()) << opened.error().message;
}

// Plants two defects in the scene and two in the script and expects four messages. Neither script
// event has an eventGuid, and the controller has lost its allSequences; the count of four also
// states that these omissions add no messages.
TEST(StoryFiles, EveryProblemOfEveryFileIsReportedAtOnce) {
  TempDir story("many-problems");
  story.write(baseStory());
  story.write(kScene,
              Scene()
                  .controller(R"("identifer": "broken")")
                  .lamp(R"("name": "Lamp", "id": "lamp", "components": [{"class": "Lampshade"}])")
                  .text());
  story.write(kScript, scriptText(R"({"class": "WaitForBell"}, {"class": "WaitForSeconds",
                                      "secondsToWait": true})"));
  const auto opened = engine::openStory(story.path());
  ASSERT_FALSE(opened.ok());
  const auto errors = lines(opened.error().message);
  ASSERT_EQ(errors.size(), 4u) << opened.error().message;
  // Looks for file and fragment in the same line, so a right complaint attributed to the wrong
  // file does not count. The order of the four messages is left open.
  auto reported = [&](const std::string& file, const std::string& fragment) {
    for (const auto& e : errors) {
      if (startsWith(e, file + ": ") && e.find(fragment) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(reported(kScene, "unknown field \"identifer\""));
  EXPECT_TRUE(reported(kScene, "unknown class \"Lampshade\""));
  EXPECT_TRUE(reported(kScript, "unknown class \"WaitForBell\""));
  EXPECT_TRUE(reported(kScript, "expected a number, got a boolean"));
}

// A story.json problem that leaves a usable scene list does not end the check: the scene
// files are read too, and both are reported in the same run.
TEST(StoryFiles, ManifestProblemsAreReportedWithThoseOfTheScenes) {
  // The problem text is compared as a prefix of the first message, so it spells out file and
  // pointer but may stop before the end of the wording.
  struct Case {
    const char* manifest;
    const char* problem;
  };
  // Each manifest still lists "Main", which gives the loader a scene to go on with. Where "Main"
  // is listed twice, the scene's own problem must still be reported once, or the total would
  // exceed two.
  const Case cases[] = {
      {R"({"title": "Broken", "scenes": ["Main"], "scene": "Main"})",
       "story.json: /scene: unknown key \"scene\""},
      {R"({"title": "Broken", "scenes": ["Main"], "settings": {"publisherHost": 5}})",
       "story.json: /settings/publisherHost: expected a string"},
      {R"({"title": ["Broken"], "scenes": ["Main"]})", "story.json: /title: expected a string"},
      {R"({"title": "Broken", "scenes": ["Main", "../Main"]})",
       "story.json: /scenes/1: \"../Main\" is not a valid scene name"},
      {R"({"title": "Broken", "scenes": ["Main", "Main"]})",
       "story.json: /scenes/1: scene \"Main\" is listed twice"},
  };
  for (const Case& c : cases) {
    // The manifests share the same assertions, so the trace tells which one failed. A failing
    // ASSERT ends the whole test, and the manifests after it are then not tried.
    SCOPED_TRACE(c.manifest);
    TempDir story("manifest-and-scene");
    story.write(baseStory());
    story.write("story.json", c.manifest);
    // The same misspelt field for each manifest: its message is the evidence that the scene file
    // was read despite the problem in story.json.
    story.write(kScene, Scene().controller(R"("identifer": "broken")").text());
    const auto opened = engine::openStory(story.path());
    ASSERT_FALSE(opened.ok());
    const auto errors = lines(opened.error().message);
    ASSERT_EQ(errors.size(), 2u) << opened.error().message;
    // Unlike the test before, this one fixes the order: the manifest's problem comes first, then
    // the scene's.
    EXPECT_TRUE(startsWith(errors[0], c.problem)) << errors[0];
    EXPECT_TRUE(
        startsWith(errors[1], std::string(kScene) + ": /objects/0/components/0/identifer: "))
        << errors[1];
  }
}

// Writes a valid scene and no story.json, so the missing manifest is what the refusal must be
// about. The message has to name the file and ask whether this is a story folder, again without
// giving the folder's full path.
TEST(StoryFiles, AFolderWithoutManifestIsNoStory) {
  TempDir story("no-manifest");
  story.write(kScene, Scene().text());
  const auto opened = engine::openStory(story.path());
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().message.find("story.json"), std::string::npos);
  EXPECT_NE(opened.error().message.find("is this a story folder?"), std::string::npos);
  EXPECT_EQ(opened.error().message.find(story.path().string()), std::string::npos)
      << opened.error().message;
}

}  // namespace
