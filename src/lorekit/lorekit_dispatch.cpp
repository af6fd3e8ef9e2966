#include "lorekit/lorekit_dispatch.h"

#include "engine/runtime/runtime.h"
#include "engine/trace/trace.h"
#include "lorekit/lorekit_controller.h"

namespace Brimwood::Lorekit {

LorekitDispatch& LorekitDispatch::GetInstance() {
  return engine::Runtime::require("LorekitDispatch::GetInstance").service<LorekitDispatch>([] {
    return std::unique_ptr<LorekitDispatch>(new LorekitDispatch());
  });
}

void LorekitDispatch::RegisterController(LorekitController& aController) {
  dropDeadControllers();
  for (auto& [id, controller] : allControllers_) {
    if (id == aController.identifier) {
      controller = engine::Ref<LorekitController>(&aController);
      return;
    }
  }
  allControllers_.emplace_back(aController.identifier,
                               engine::Ref<LorekitController>(&aController));
}

void LorekitDispatch::Trigger(const std::string& aValue, bool aStopOnFirst) {
  if (engine::traceEnabled()) engine::traceEvent("trigger", {{"value", aValue}});
  // A controller may register another while it handles the value; walk by index. A dead
  // entry is dropped where it is found.
  for (size_t i = 0; i < allControllers_.size();) {
    LorekitController* controller = allControllers_[i].second.get();
    if (controller == nullptr) {
      allControllers_.erase(allControllers_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    controller->Trigger(aValue);
    if (aStopOnFirst) return;
    ++i;
  }
}

void LorekitDispatch::dropDeadControllers() {
  std::erase_if(allControllers_, [](const auto& entry) { return !entry.second; });
}

void LorekitDispatch::Trigger(const std::string& aValue, const std::string& aControllerID) {
  if (engine::traceEnabled())
    engine::traceEvent("trigger", {{"value", aValue}, {"controller", aControllerID}});
  for (auto& [id, controller] : allControllers_) {
    if (id != aControllerID) continue;
    if (LorekitController* live = controller.get()) live->Trigger(aValue);
    return;
  }
}

}  // namespace Brimwood::Lorekit
