#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/ref.h"
#include "engine/trace/trace.h"
#include "lorekit/trigger_interest.h"

namespace engine {
class Runtime;
}

namespace Brimwood::Lorekit {

class LorekitController;

// The registry of a run that routes trigger values to scene controllers; each runtime has
// its own, made on the first GetInstance. It refers to controllers without owning them and
// drops those that no longer exist (at the next broadcast or registration), so a value never
// reaches a destroyed controller and a page's dead controllers cost nothing later. A
// registration under the identifier of a dead controller therefore joins at the end of the
// delivery order. Values are delivered synchronously and never queued. A registration made
// while a value is being delivered (a controller that registers another as it handles it)
// takes effect when that delivery ends, so the walk over the controllers never sees the list
// change under it; the new registration hears the values sent after.
//
// Beside each registration it keeps which values the controller's current trigger heeds
// (see TriggerInterest), asked again after anything changed; a broadcast passes over a
// controller whose trigger would ignore the value, so a waiting page costs a look at two
// dense tables rather than a walk through its controller, sequence and event.
class LorekitDispatch {
 public:
  // The current runtime's, for scripts (see engine::Runtime::forStaticCall); story code asks
  // for its own world's runtime's with `of`.
  static LorekitDispatch& GetInstance();
  static LorekitDispatch& of(engine::Runtime& aRuntime);
  virtual ~LorekitDispatch() = default;

  // The latest registration under an identifier wins and keeps the first one's place in
  // the delivery order.
  void RegisterController(LorekitController& aController);
  // To every registered controller in registration order; with aStopOnFirst only to the
  // first live one.
  void Trigger(const std::string& aValue, bool aStopOnFirst);
  // To the controller registered under aControllerID, if it is live.
  void Trigger(const std::string& aValue, const std::string& aControllerID);

  const std::vector<std::pair<std::string, engine::Ref<LorekitController>>>& allControllers()
      const {
    return allControllers_;
  }

 private:
  // A registration's interest, valid while `generation` is triggerInterestGeneration.
  struct Route {
    uint64_t generation = 0;
    TriggerInterest interest;
  };

  explicit LorekitDispatch(engine::Trace& aTrace) : trace_(aTrace) {}
  void dropDeadControllers();
  void registerNow(LorekitController& aController);
  // Ends one delivery; the outermost applies what waited for it.
  void deliveryEnded();
  struct Delivery {
    LorekitDispatch& dispatch;
    explicit Delivery(LorekitDispatch& aDispatch) : dispatch(aDispatch) { ++dispatch.delivering_; }
    ~Delivery() { dispatch.deliveryEnded(); }
  };
  static void refreshRoute(Route& aRoute, const LorekitController& aController);
  std::vector<std::pair<std::string, engine::Ref<LorekitController>>> allControllers_;
  std::vector<Route> routes_;  // in step with allControllers_
  int delivering_ = 0;         // deliveries under way (a controller may send a value)
  bool deadSeen_ = false;      // a delivery passed a dead controller
  std::vector<engine::Ref<LorekitController>> waitingRegistrations_;
  engine::Trace& trace_;
};

}  // namespace Brimwood::Lorekit
