#pragma once

// The more-apps panel: the publisher's other apps, each with its picture, a store button and
// a trailer button, both behind the age gate. Opening the panel downloads the list once per
// run (kept in memory for every later opening and every panel of the run) and each entry's
// picture every time the entries are built; the panel shows once every picture has called
// back, with the loading indicator until then and the failure notice when the list cannot be
// had. While the panel is open, page interaction is off; closing it gives back page
// interaction and the menu component as the opening found them.
//
// A list that is not what the site should serve (no member for this app, wrong types,
// missing members, too many entries, too large, not JSON) counts as a failed download: one
// warning names what is wrong and the failure notice shows; the next opening tries again.
// Store and trailer addresses open only when they are http or https. Opening shows the
// panel's own scene object and closing hides it; keep the loading indicator and the failure
// notice outside the panel's UI group, which stays transparent until the entries show.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/object/ref.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_group.h"
#include "shell/age_gate.h"
#include "shell/file_downloader.h"
#include "shell/menu.h"

// One promoted app on the panel; the template carries it and each entry is a copy.
class MoreAppsEntry : public engine::Behaviour {
  ENGINE_CLASS(MoreAppsEntry, engine::Behaviour)
 public:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Button> storeButton;
  engine::Ref<engine::Button> trailerButton;
  std::string appId;
  std::string storeURL;
  std::string trailerURL;

  static void DeclareFields(engine::FieldList<MoreAppsEntry>& fields) {
    fields.stored<&MoreAppsEntry::image>("image")
        .stored<&MoreAppsEntry::storeButton>("storeButton")
        .stored<&MoreAppsEntry::trailerButton>("trailerButton")
        .runtime<&MoreAppsEntry::appId>("appId")
        .runtime<&MoreAppsEntry::storeURL>("storeURL")
        .runtime<&MoreAppsEntry::trailerURL>("trailerURL");
  }
};

class MoreApps : public engine::Behaviour {
  ENGINE_CLASS(MoreApps, engine::Behaviour)
 public:
  static constexpr const char* APP_KEY = "quillhop";
  // The list's path on the publisher site (see more_apps_list.h for its address).
  static constexpr const char* JSON_LOCATION = "/moreapps/moreApps.json";

  engine::Ref<engine::Transform> moreAppsContainer;
  engine::Ref<engine::GameObject> moreAppsButton;
  engine::Ref<engine::UIGroup> moreAppsPanel;
  engine::Ref<Menu> menu;
  engine::Ref<engine::GameObject> loading;
  engine::Ref<engine::GameObject> failed;
  engine::Ref<AgeGate> ageGate;
  std::vector<engine::Ref<MoreAppsEntry>> moreAppsSections;
  int32_t appCount = 0;
  int32_t loadedAppCount = 0;
  bool appDataLoaded = false;
  std::string currentStoreURL;
  std::string currentTrailerURL;

  // This app's part of the list downloaded in this run; none until a good list arrived.
  static std::optional<nlohmann::json>& moreAppsJson();

  void Activate();
  void Deactivate();
  void BuildMenu();
  void BuildAppMenu(const nlohmann::json& aJson);
  engine::Routine WaitForLoading();
  void SetAppImage(const FileDownloader::ImageData& aImageData);
  void ViewStorePage(MoreAppsEntry& aMoreAppsButton);
  void ViewTrailer(MoreAppsEntry& aMoreAppsButton);
  void OpenStoreURL();
  void OpenTrailerURL();
  void EnableMenu(bool aState);
  void FailedDownloading();
  void CancelMoreApps();
  // From the opening (Activate) to the closing (CancelMoreApps, or Deactivate).
  bool IsOpen() const { return open_; }

  static void DeclareFields(engine::FieldList<MoreApps>& fields) {
    fields.stored<&MoreApps::moreAppsContainer>("moreAppsContainer")
        .stored<&MoreApps::moreAppsButton>("moreAppsButton")
        .stored<&MoreApps::moreAppsPanel>("moreAppsPanel")
        .stored<&MoreApps::menu>("menu")
        .stored<&MoreApps::loading>("loading")
        .stored<&MoreApps::failed>("failed")
        .stored<&MoreApps::ageGate>("ageGate")
        .runtime<&MoreApps::moreAppsSections>("moreAppsSections")
        .runtime<&MoreApps::appCount>("appCount")
        .runtime<&MoreApps::loadedAppCount>("loadedAppCount")
        .runtime<&MoreApps::appDataLoaded>("appDataLoaded")
        .runtime<&MoreApps::currentStoreURL>("currentStoreURL")
        .runtime<&MoreApps::currentTrailerURL>("currentTrailerURL")
        .operation<&MoreApps::Activate>("Activate")
        .operation<&MoreApps::Deactivate>("Deactivate")
        .operation<&MoreApps::BuildMenu>("BuildMenu")
        .operation<&MoreApps::OpenStoreURL>("OpenStoreURL")
        .operation<&MoreApps::OpenTrailerURL>("OpenTrailerURL")
        .operation<&MoreApps::EnableMenu>("EnableMenu")
        .operation<&MoreApps::FailedDownloading>("FailedDownloading")
        .operation<&MoreApps::CancelMoreApps>("CancelMoreApps");
  }

 protected:
  void Awake() override;

 private:
  // What opening the panel found and closing it gives back: over the options, page
  // interaction stays off and the menu component stays off until the options' Done.
  struct Before {
    bool canInteract = true;
    bool menuOn = true;
  };
  Menu* sceneMenu();
  bool open_ = false;
  Before before_;
};
