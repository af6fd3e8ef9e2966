/*
 * Keeps the controllers and their cached trigger interests in two parallel vectors and passes
 * trigger values on to them. A broadcast hashes the value once, refreshes routes whose generation
 * is out of date and calls only controllers that heed the hash. Whatever adds, moves or removes an
 * entry must do so in both vectors.
 */
#include "lorekit/lorekit_dispatch.h"

#include "engine/runtime/runtime.h"
#include "engine/trace/trace.h"
#include "lorekit/lorekit_controller.h"

namespace Brimwood::Lorekit {

LorekitDispatch& LorekitDispatch::GetInstance() {
  // The constructor is private, so the lambda uses new directly; std::make_unique could not reach
  // it.
  return engine::Runtime::require("LorekitDispatch::GetInstance").service<LorekitDispatch>([] {
    return std::unique_ptr<LorekitDispatch>(new LorekitDispatch());
  });
}

void LorekitDispatch::RegisterController(LorekitController& aController) {
  dropDeadControllers();
  for (size_t i = 0; i < allControllers_.size(); ++i) {
    if (allControllers_[i].first == aController.identifier) {
      allControllers_[i].second = engine::Ref<LorekitController>(&aController);
      // The cached interest described the previous controller and must not outlive the swap.
      routes_[i] = Route{};
      return;
    }
  }
  allControllers_.emplace_back(aController.identifier,
                               engine::Ref<LorekitController>(&aController));
  routes_.emplace_back();
}

void LorekitDispatch::Trigger(const std::string& aValue, bool aStopOnFirst) {
  if (engine::traceEnabled()) engine::traceEvent("trigger", {{"value", aValue}});
  const size_t valueHash = hashTriggerValue(aValue);
  // A controller may register another while it handles the value; walk by index. A dead
  // entry is dropped where it is found.
  for (size_t i = 0; i < allControllers_.size();) {
    LorekitController* controller = allControllers_[i].second.get();
    if (controller == nullptr) {
      // The index stays put after erasing, because the next entry has slid into this slot.
      allControllers_.erase(allControllers_.begin() + static_cast<std::ptrdiff_t>(i));
      routes_.erase(routes_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (aStopOnFirst) {
      controller->Trigger(aValue);
      return;
    }
    // This reference must not be used after controller->Trigger, which may register a controller
    // and reallocate routes_.
    Route& route = routes_[i];
    if (route.generation != triggerInterestGeneration) refreshRoute(route, *controller);
    if (route.interest.heeds(valueHash)) controller->Trigger(aValue);
    ++i;
  }
}

// Out of line: the walk over routes that are still valid stays small.
[[gnu::noinline]] void LorekitDispatch::refreshRoute(Route& aRoute,
                                                     const LorekitController& aController) {
  aRoute.interest = aController.triggerInterest();
  aRoute.generation = triggerInterestGeneration;
}

// Compacts in place and keeps the order: with A, a dead entry and C, C moves from slot 2 to slot 1
// and both vectors shrink to 2.
void LorekitDispatch::dropDeadControllers() {
  size_t kept = 0;
  for (size_t i = 0; i < allControllers_.size(); ++i) {
    if (!allControllers_[i].second) continue;
    if (kept != i) {
      allControllers_[kept] = std::move(allControllers_[i]);
      routes_[kept] = routes_[i];
    }
    ++kept;
  }
  allControllers_.resize(kept);
  routes_.resize(kept);
}

void LorekitDispatch::Trigger(const std::string& aValue, const std::string& aControllerID) {
  if (engine::traceEnabled())
    engine::traceEvent("trigger", {{"value", aValue}, {"controller", aControllerID}});
  for (auto& [id, controller] : allControllers_) {
    if (id != aControllerID) continue;
    if (LorekitController* live = controller.get()) live->Trigger(aValue);
    // Returning at the first match also ends the loop before its iterators are touched again,
    // should the handler have registered a controller.
    return;
  }
}

}  // namespace Brimwood::Lorekit
