#pragma once

#include <memory>
#include <vector>

#include "engine/base/vector_math.h"
#include "lorekit/lorekit_event.h"

namespace Brimwood::Lorekit {

// One script: its events in execution order (index 0 runs first). Stored in the resource
// store at "Lorekit/<assetGUID>_Resource". A null entry stands for an event whose class no
// longer exists; the sequence reports it when it loads the script.
class LorekitScriptData : public engine::DataAsset {
  ENGINE_CLASS(LorekitScriptData, engine::DataAsset)
 public:
  std::vector<std::unique_ptr<LorekitEvent>> scriptEvents;

  static void DeclareFields(engine::FieldList<LorekitScriptData>& fields) {
    fields.stored<&LorekitScriptData::scriptEvents>("scriptEvents");
  }
};

// The script editor's layout of a script's node graph. Loaded like any data asset; nothing
// reads it while a story plays.
class LorekitSequenceEditorSaveData : public engine::DataAsset {
  ENGINE_CLASS(LorekitSequenceEditorSaveData, engine::DataAsset)
 public:
  std::vector<engine::Vector2> nodePositions;
  std::vector<std::unique_ptr<LorekitEvent>> editorEvents;
  engine::Vector2 cameraPosition;

  static void DeclareFields(engine::FieldList<LorekitSequenceEditorSaveData>& fields) {
    fields.stored<&LorekitSequenceEditorSaveData::nodePositions>("nodePositions")
        .stored<&LorekitSequenceEditorSaveData::editorEvents>("editorEvents")
        .stored<&LorekitSequenceEditorSaveData::cameraPosition>("cameraPosition");
  }
};

// Resource path of a sequence's script.
inline std::string scriptResourcePath(const std::string& assetGUID) {
  return "Lorekit/" + assetGUID + "_Resource";
}

}  // namespace Brimwood::Lorekit
