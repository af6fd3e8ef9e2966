#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/object/ref.h"

namespace Brimwood::Lorekit {

class LorekitController;

// The registry of a run that routes trigger values to scene controllers; each runtime has
// its own, made on the first GetInstance. It refers to controllers without owning them and
// drops those that no longer exist (at the next broadcast or registration), so a value never
// reaches a destroyed controller and a page's dead controllers cost nothing later. A
// registration under the identifier of a dead controller therefore joins at the end of the
// delivery order. Values are delivered synchronously and never queued.
class LorekitDispatch {
 public:
  static LorekitDispatch& GetInstance();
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
  LorekitDispatch() = default;
  void dropDeadControllers();
  std::vector<std::pair<std::string, engine::Ref<LorekitController>>> allControllers_;
};

}  // namespace Brimwood::Lorekit
