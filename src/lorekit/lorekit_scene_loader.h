#pragma once

#include <string>

#include "engine/scene/component.h"

namespace Brimwood::Lorekit {

// What the controller needs of the variant loader on its scene object: start a fetch of a
// scene from its content bundle and report it through two flags. The class that does the
// work belongs to the scene-loading layer above this one and registers itself here when
// the program starts, so the controller can find or add one without knowing that class.
class LorekitSceneLoader : public engine::Behaviour {
  ENGINE_CLASS(LorekitSceneLoader, engine::Behaviour)
 public:
  virtual void LoadVariantScene(const std::string& aVariantSceneAssetBundle,
                                const std::string& aVariantSceneName) = 0;
  virtual bool IsDownloading() const = 0;
  virtual bool IsComplete() const = 0;

  // The class a controller adds when its object has no loader; null until one registers.
  static const engine::ClassInfo* LoaderClass();
  static bool RegisterLoaderClass(const engine::ClassInfo& loaderClass);
};

}  // namespace Brimwood::Lorekit
