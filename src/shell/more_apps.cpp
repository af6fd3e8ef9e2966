/*
 * Fills a panel with promoted apps from a JSON list and puts their links behind an age gate.
 * BuildMenu takes the shortest way open to it: show entries already built, build them from the
 * list kept in the runtime, or download that list first. BuildAppMenu clones an entry per app,
 * starts its picture download and then WaitForLoading, which holds the panel back until
 * loadedAppCount, raised by SetAppImage, reaches appCount. Deactivate keeps the built entries for
 * the next opening, while CancelMoreApps stops the routines and destroys them.
 */
#include "shell/more_apps.h"

#include <utility>

#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/world.h"
#include "engine/trace/trace.h"
#include "interaction/lorekit_interactable.h"
#include "shell/menu.h"
#include "shell/more_apps_list.h"
#include "shell/shell_settings.h"

ENGINE_DEFINE_CLASS(MoreAppsEntry, "MoreAppsEntry")
ENGINE_DEFINE_CLASS(MoreApps, "MoreApps")

namespace {

using Brimwood::Lorekit::LorekitInteractable;

// The list kept for the whole run, shared by every panel of it.
struct MoreAppsMemory {
  std::optional<nlohmann::json> list;
};

void show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* target = object.get()) target->SetActive(shown);
}

// Changes just the values that are given; std::nullopt leaves the other one alone. BuildMenu
// relies on this to let the panel catch the pointer while it is still transparent.
void setPanel(const engine::Ref<engine::UIGroup>& panel, std::optional<float> alpha,
              std::optional<bool> catchesPointer) {
  engine::UIGroup* group = panel.get();
  if (group == nullptr) return;
  if (alpha) group->alpha = *alpha;
  if (catchesPointer) group->blocksRaycasts = *catchesPointer;
}

// A first opening that goes well traces downloading, loading_pictures and shown; one that builds
// from the kept list starts at loading_pictures.
void traceState(const char* state) {
  if (engine::traceEnabled()) engine::traceEvent("more_apps", {{"state", state}});
}

// Calls `method` on the panel if it still lives; the panel may be gone when a click or a
// download calls back.
template <class... Args>
auto onPanel(MoreApps& panel, void (MoreApps::*method)(Args...)) {
  // Args follow the method's signature: BuildAppMenu gives a callback that takes the JSON,
  // FailedDownloading one that takes nothing.
  return [target = engine::Ref<MoreApps>(&panel), method](Args... args) {
    if (MoreApps* live = target.get()) (live->*method)(std::forward<Args>(args)...);
  };
}

}  // namespace

std::optional<nlohmann::json>& MoreApps::moreAppsJson() {
  return engine::Runtime::require("MoreApps").service<MoreAppsMemory>().list;
}

void MoreApps::Awake() {
  setPanel(moreAppsPanel, 0.0f, false);
  appDataLoaded = false;
}

void MoreApps::Activate() {
  BuildMenu();
}

void MoreApps::BuildMenu() {
  // Recorded once per opening. A repeated call would otherwise record the interaction that the
  // first call turned off, and closing would then leave the page off. With no menu in the scene,
  // menuOn counts as true.
  if (!open_) {
    const Menu* found = sceneMenu();
    before_ = {LorekitInteractable::canInteract(), found == nullptr || found->isEnabled()};
    open_ = true;
  }
  LorekitInteractable::setCanInteract(false);
  show(loading, true);
  gameObject()->SetActive(true);
  setPanel(moreAppsPanel, std::nullopt, true);
  appCount = 0;
  loadedAppCount = 0;
  if (appDataLoaded) {
    setPanel(moreAppsPanel, 1.0f, std::nullopt);
    show(loading, false);
    traceState("shown");
    return;
  }
  if (const std::optional<nlohmann::json>& kept = moreAppsJson()) {
    BuildAppMenu(*kept);
    return;
  }
  const std::string url = more_apps_list::address(JSON_LOCATION);
  if (url.empty()) {
    engine::logWarning(
        "More apps: the list has no address (the story sets neither \"moreAppsListUrl\" nor "
        "\"publisherHost\")");
    FailedDownloading();
    return;
  }
  traceState("downloading");
  StartRoutine(FileDownloader::DownloadJSON(url, onPanel(*this, &MoreApps::BuildAppMenu),
                                            onPanel(*this, &MoreApps::FailedDownloading)));
}

void MoreApps::BuildAppMenu(const nlohmann::json& aJson) {
  std::optional<nlohmann::json>& kept = moreAppsJson();
  // A fresh download brings the whole document, which is checked and cut down to this app's array.
  // With a list already kept, both steps are skipped: BuildMenu passes that array itself, and it
  // has no APP_KEY member to look up.
  if (!kept) {
    if (const std::string fault = more_apps_list::problem(aJson, APP_KEY); !fault.empty()) {
      engine::logWarning("More apps: the list is not usable: " + fault);
      FailedDownloading();
      return;
    }
    kept = aJson.at(APP_KEY);
  }
  const nlohmann::json& list = *kept;
  engine::GameObject* templateObject = moreAppsButton.get();
  engine::Transform* container = moreAppsContainer.get();
  if (templateObject == nullptr || container == nullptr) {
    engine::logWarning("More apps: the panel has no entry template or no container");
    FailedDownloading();
    return;
  }
  // problem() limits a kept list to kMaxEntries, so the cast cannot overflow.
  appCount = static_cast<int32_t>(list.size());
  moreAppsSections.clear();
  const auto pictureBudget = std::make_shared<FileDownloader::PictureBudget>();
  for (const nlohmann::json& element : list) {
    engine::GameObject* clone =
        world()->instantiateUnder(*templateObject, *container->gameObject());
    MoreAppsEntry* entry = clone->GetComponent<MoreAppsEntry>();
    const std::string appId = element.at("appID").get<std::string>();
    // Started even for a clone without a MoreAppsEntry, because appCount counts every element of
    // the list. The at() and get() calls rely on problem() having found all four members to be
    // strings.
    StartRoutine(FileDownloader::DownloadImage(element.at("imageURL").get<std::string>(), appId,
                                               onPanel(*this, &MoreApps::SetAppImage),
                                               pictureBudget));
    if (entry != nullptr) {
      entry->appId = appId;
      entry->storeURL = element.at("androidStorePageURL").get<std::string>();
      entry->trailerURL = element.at("trailerURL").get<std::string>();
      const engine::Ref<MoreAppsEntry> entryRef(entry);
      const engine::Ref<MoreApps> self(this);
      if (engine::Button* store = entry->storeButton.get())
        store->AddListener([self, entryRef] {
          MoreApps* panel = self.get();
          MoreAppsEntry* live = entryRef.get();
          if (panel != nullptr && live != nullptr) panel->ViewStorePage(*live);
        });
      if (engine::Button* trailer = entry->trailerButton.get())
        trailer->AddListener([self, entryRef] {
          MoreApps* panel = self.get();
          MoreAppsEntry* live = entryRef.get();
          if (panel != nullptr && live != nullptr) panel->ViewTrailer(*live);
        });
      moreAppsSections.push_back(entryRef);
    } else {
      engine::logWarning("More apps: the entry template carries no MoreAppsEntry");
    }
    clone->SetActive(true);
  }
  appDataLoaded = true;
  traceState("loading_pictures");
  StartRoutine(WaitForLoading());
}

// Compares the counts once per frame. An empty list gives 0 and 0, so the panel shows without
// waiting.
engine::Routine MoreApps::WaitForLoading() {
  while (loadedAppCount != appCount) co_await engine::NextFrame{};
  setPanel(moreAppsPanel, 1.0f, std::nullopt);
  show(loading, false);
  traceState("shown");
}

void MoreApps::SetAppImage(const FileDownloader::ImageData& aImageData) {
  for (const engine::Ref<MoreAppsEntry>& section : moreAppsSections) {
    MoreAppsEntry* entry = section.get();
    if (entry == nullptr || entry->appId != aImageData.key) continue;
    if (engine::Image* image = entry->image.get()) image->setSprite(aImageData.sprite);
    break;
  }
  // Counted even when no entry matches or the entry has no image; otherwise the counts would never
  // meet and the loading indicator would stay up.
  ++loadedAppCount;
}

void MoreApps::ViewStorePage(MoreAppsEntry& aMoreAppsButton) {
  // Kept in a member because OpenStoreURL takes no argument and runs later, from the gate.
  currentStoreURL = aMoreAppsButton.storeURL;
  if (AgeGate* gate = ageGate.get())
    gate->Activate(liveAction(*this, &MoreApps::OpenStoreURL), nullptr, nullptr);
}

void MoreApps::ViewTrailer(MoreAppsEntry& aMoreAppsButton) {
  currentTrailerURL = aMoreAppsButton.trailerURL;
  if (AgeGate* gate = ageGate.get())
    gate->Activate(liveAction(*this, &MoreApps::OpenTrailerURL), nullptr, nullptr);
}

void MoreApps::OpenStoreURL() {
  openLink("store page", currentStoreURL);
}

void MoreApps::OpenTrailerURL() {
  openLink("trailer", currentTrailerURL);
}

Menu* MoreApps::sceneMenu() {
  if (!menu) menu = world()->findFirstComponent<Menu>();
  return menu.get();
}

void MoreApps::EnableMenu(bool aState) {
  if (Menu* found = sceneMenu()) found->setEnabled(aState);
}

// Reads before_ for the menu and the interaction before resetting it, so the next opening records
// afresh.
void MoreApps::Deactivate() {
  EnableMenu(before_.menuOn);
  setPanel(moreAppsPanel, std::nullopt, false);
  LorekitInteractable::setCanInteract(before_.canInteract);
  setPanel(moreAppsPanel, 0.0f, std::nullopt);
  before_ = {};
  open_ = false;
}

// Leaves the panel open with page interaction still off; closing it gives that back. appDataLoaded
// stays false, so the next BuildMenu does not take the shortcut for built entries.
void MoreApps::FailedDownloading() {
  show(failed, true);
  show(loading, false);
  traceState("failed");
}

void MoreApps::CancelMoreApps() {
  show(failed, false);
  show(loading, false);
  // Must come before the entries go: a WaitForLoading left running could turn the panel visible
  // again after the close.
  StopAllRoutines();
  Deactivate();
  appDataLoaded = false;
  loadedAppCount = 0;
  moreAppsSections.clear();
  if (engine::Transform* container = moreAppsContainer.get()) {
    engine::GameObject* holder = container->gameObject();
    // Runs from the last child to the first, so the remaining indexes hold whether or not destroy
    // removes a child at once.
    for (std::size_t i = holder->childCount(); i > 0; --i) world()->destroy(holder->child(i - 1));
  }
  // Opening shows the panel's object; closing hides it again, close button and all.
  gameObject()->SetActive(false);
  traceState("closed");
}
