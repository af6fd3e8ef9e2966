/*
 * Delivers trigger values to the registered controllers, either to one of them or to all whose
 * current trigger may heed the value. allControllers_ and routes_ are parallel lists: index i in
 * both means the same controller, so they must be grown, moved and cut together. Deliveries can
 * nest, because a controller may trigger again while handling a value; registrations and removals
 * wait until the outermost one ends.
 */
#include "lorekit/lorekit_dispatch.h"

#include "engine/runtime/runtime.h"
#include "engine/trace/trace.h"
#include "lorekit/lorekit_controller.h"

namespace Brimwood::Lorekit {

LorekitDispatch& LorekitDispatch::GetInstance() {
  return of(engine::Runtime::forStaticCall("LorekitDispatch::GetInstance"));
}

LorekitDispatch& LorekitDispatch::of(engine::Runtime& aRuntime) {
  return aRuntime.service<LorekitDispatch>([&aRuntime] {
    return std::unique_ptr<LorekitDispatch>(new LorekitDispatch(aRuntime.trace()));
  });
}

void LorekitDispatch::RegisterController(LorekitController& aController) {
  if (delivering_ > 0) {
    // Held as a reference, so a controller destroyed before the delivery ends is skipped later.
    waitingRegistrations_.emplace_back(&aController);
    return;
  }
  registerNow(aController);
}

void LorekitDispatch::registerNow(LorekitController& aController) {
  // Dead entries go first, so only a live controller with the same identifier is replaced, keeping
  // its place in the order.
  dropDeadControllers();
  for (size_t i = 0; i < allControllers_.size(); ++i) {
    if (allControllers_[i].first == aController.identifier) {
      allControllers_[i].second = engine::Ref<LorekitController>(&aController);
      // The cached interest belonged to the controller just replaced.
      routes_[i] = Route{};
      return;
    }
  }
  allControllers_.emplace_back(aController.identifier,
                               engine::Ref<LorekitController>(&aController));
  routes_.emplace_back();
}

void LorekitDispatch::Trigger(const std::string& aValue, bool aStopOnFirst) {
  if (trace_.enabled()) trace_.record("trigger", {{"value", aValue}});
  const size_t valueHash = hashTriggerValue(aValue);
  // The lists do not change during the walk: registrations wait for its end, and dead
  // entries are dropped then.
  const Delivery delivery(*this);
  for (size_t i = 0; i < allControllers_.size(); ++i) {
    LorekitController* controller = allControllers_[i].second.get();
    if (controller == nullptr) {
      deadSeen_ = true;
      continue;
    }
    // The first live controller gets the value whether it heeds it or not, and the walk ends
    // there.
    if (aStopOnFirst) {
      controller->Trigger(aValue);
      return;
    }
    Route& route = routes_[i];
    // Compared anew for each entry, since a controller triggered earlier in this walk may have
    // changed the generation. The hash only filters; the controller receives the full value.
    if (route.generation != triggerInterestGeneration) refreshRoute(route, *controller);
    if (route.interest.heeds(valueHash)) controller->Trigger(aValue);
  }
}

void LorekitDispatch::deliveryEnded() {
  // An inner delivery ends here, as an outer walk is still using the lists.
  if (--delivering_ > 0) return;
  if (deadSeen_) {
    deadSeen_ = false;
    dropDeadControllers();
  }
  // By index: nothing registers while this runs, but keep the walk safe all the same.
  for (size_t i = 0; i < waitingRegistrations_.size(); ++i)
    if (LorekitController* controller = waitingRegistrations_[i].get()) registerNow(*controller);
  waitingRegistrations_.clear();
}

// Out of line: the walk over routes that are still valid stays small.
[[gnu::noinline]] void LorekitDispatch::refreshRoute(Route& aRoute,
                                                     const LorekitController& aController) {
  aRoute.interest = aController.triggerInterest();
  aRoute.generation = triggerInterestGeneration;
}

void LorekitDispatch::dropDeadControllers() {
  size_t kept = 0;
  for (size_t i = 0; i < allControllers_.size(); ++i) {
    if (!allControllers_[i].second) continue;
    // Live entries slide down in order: with live, dead, live, the third moves to slot 1 and both
    // lists are cut to 2. The test avoids moving an entry onto itself.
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
  if (trace_.enabled())
    trace_.record("trigger", {{"value", aValue}, {"controller", aControllerID}});
  const Delivery delivery(*this);
  for (auto& [id, controller] : allControllers_) {
    // No interest filter applies here. Identifiers are unique in the list, so the search ends at
    // the first match, even when that controller is dead.
    if (id != aControllerID) continue;
    if (LorekitController* live = controller.get()) live->Trigger(aValue);
    return;
  }
}

}  // namespace Brimwood::Lorekit
