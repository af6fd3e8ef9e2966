/*
 * Declares three script actions that consist of stored data only. Each overrides DoEnable with an
 * empty body and lists its members in DeclareFields, so the references and values are declared as
 * fields although nothing here acts on them.
 */
#pragma once

// The script actions that address a television edition's cursor. On phones and tablets there
// is no cursor: each completes at once and changes nothing.

#include "gestures/gesture_references.h"
#include "lorekit/lorekit_event.h"

// Names a cursor controller and an object for it to select.
class AppleTVForceSelection : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(AppleTVForceSelection, Brimwood::Lorekit::LorekitAction)
 public:
  LorekitAppleTVCursorController controller;
  Brimwood::Lorekit::LorekitGameObject targetObject;

  // The body is empty, so neither the parent sequence nor the two references are touched.
  void DoEnable(Brimwood::Lorekit::LorekitSequence&) override {}

  static void DeclareFields(engine::FieldList<AppleTVForceSelection>& fields) {
    fields.stored<&AppleTVForceSelection::controller>("controller")
        .stored<&AppleTVForceSelection::targetObject>("targetObject");
  }
};

// Its reference is typed to the drag-and-drop controller, unlike the plain cursor controller of
// the other two actions.
class AppleTVRecalculateConnections : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(AppleTVRecalculateConnections, Brimwood::Lorekit::LorekitAction)
 public:
  LorekitAppleTVDragAndDropController targetController;

  void DoEnable(Brimwood::Lorekit::LorekitSequence&) override {}

  static void DeclareFields(engine::FieldList<AppleTVRecalculateConnections>& fields) {
    fields.stored<&AppleTVRecalculateConnections::targetController>("targetController");
  }
};

// Holds the wanted cursor state in `value`, which is false unless set.
class AppleTVToggleCursor : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(AppleTVToggleCursor, Brimwood::Lorekit::LorekitAction)
 public:
  LorekitAppleTVCursorController controller;
  bool value = false;

  void DoEnable(Brimwood::Lorekit::LorekitSequence&) override {}

  static void DeclareFields(engine::FieldList<AppleTVToggleCursor>& fields) {
    fields.stored<&AppleTVToggleCursor::controller>("controller")
        .stored<&AppleTVToggleCursor::value>("value");
  }
};
