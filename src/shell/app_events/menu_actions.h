#pragma once

// Script actions that wire the kept navigation menu to the scene that has just loaded and
// switch its caption controls and main-menu mode. A reference that resolves to nothing makes
// an action do nothing, silently.

#include "interaction/interaction_references.h"
#include "lorekit/typed_references.h"
#include "shell/app_events/app_references.h"

// Puts every draggable item of the receiver back.
class ResetDraggables : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(ResetDraggables, Brimwood::Lorekit::LorekitAction)
 public:
  LorekitDragReceiverObject targetDragReceiver;

  void DoEnable(Brimwood::Lorekit::LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<ResetDraggables>& fields) {
    fields.stored<&ResetDraggables::targetDragReceiver>("targetDragReceiver");
  }
};

// Gives every live menu the scene's loading camera and its children "FailedLoad" and
// "LoadingText" (a missing child leaves its field empty).
class SetupMenuButtons : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(SetupMenuButtons, Brimwood::Lorekit::LorekitAction)
 public:
  Brimwood::Lorekit::LorekitCamera loadingCamera;

  void DoEnable(Brimwood::Lorekit::LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<SetupMenuButtons>& fields) {
    fields.stored<&SetupMenuButtons::loadingCamera>("loadingCamera");
  }
};

// Gives the menu the scene's more-apps canvas (empty when the canvas resolves to nothing).
class SetupMoreApps : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(SetupMoreApps, Brimwood::Lorekit::LorekitAction)
 public:
  Brimwood::Lorekit::LorekitCanvas targetCanvas;
  LorekitMenu targetMenu;

  void DoEnable(Brimwood::Lorekit::LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<SetupMoreApps>& fields) {
    fields.stored<&SetupMoreApps::targetCanvas>("targetCanvas")
        .stored<&SetupMoreApps::targetMenu>("targetMenu");
  }
};

// Sends a scene's own page button (the replay button) through the menu.
class SetupReplayButton : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(SetupReplayButton, Brimwood::Lorekit::LorekitAction)
 public:
  LorekitMenu targetMenu;
  LorekitChangeScene targetSceneChange;

  void DoEnable(Brimwood::Lorekit::LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<SetupReplayButton>& fields) {
    fields.stored<&SetupReplayButton::targetMenu>("targetMenu")
        .stored<&SetupReplayButton::targetSceneChange>("targetSceneChange");
  }
};

// Marks the menu as the title scene's (the back key then quits).
class ToggleMainMenuSwitch : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(ToggleMainMenuSwitch, Brimwood::Lorekit::LorekitAction)
 public:
  LorekitMenu targetMenu;
  bool value = false;

  void DoEnable(Brimwood::Lorekit::LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<ToggleMainMenuSwitch>& fields) {
    fields.stored<&ToggleMainMenuSwitch::targetMenu>("targetMenu")
        .stored<&ToggleMainMenuSwitch::value>("value");
  }
};

// Restores (`value`) or parks the caption button and the menu button.
class ToggleTextBox : public Brimwood::Lorekit::LorekitAction {
  ENGINE_CLASS(ToggleTextBox, Brimwood::Lorekit::LorekitAction)
 public:
  LorekitMenu targetMenu;
  bool value = false;

  void DoEnable(Brimwood::Lorekit::LorekitSequence& aParentSequence) override;

  static void DeclareFields(engine::FieldList<ToggleTextBox>& fields) {
    fields.stored<&ToggleTextBox::targetMenu>("targetMenu").stored<&ToggleTextBox::value>("value");
  }
};

// Closes the menu (then parks the caption controls) and waits until it is closed. With no
// live menu it never passes; in "02_Emporium" it then asks for the next scene of the list.
class ForceMenuClose : public Brimwood::Lorekit::LorekitTrigger {
  ENGINE_CLASS(ForceMenuClose, Brimwood::Lorekit::LorekitTrigger)
 public:
  LorekitMenu targetMenu;
  engine::Ref<PinchGesture> targetPinch;

  bool CheckConditions() override;

  static void DeclareFields(engine::FieldList<ForceMenuClose>& fields) {
    fields.stored<&ForceMenuClose::targetMenu>("targetMenu")
        .runtime<&ForceMenuClose::targetPinch>("targetPinch");
  }
};
