/*
 * Keeps one process-wide pointer to the registered loader class.
 */
#include "lorekit/lorekit_scene_loader.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::LorekitSceneLoader, "Brimwood.Lorekit.LorekitSceneLoader")

namespace Brimwood::Lorekit {
namespace {

// Being local to a function, the pointer is ready even for a registration that runs during static
// initialization.
const engine::ClassInfo*& registeredLoaderClass() {
  static const engine::ClassInfo* loaderClass = nullptr;
  return loaderClass;
}

}  // namespace

const engine::ClassInfo* LorekitSceneLoader::LoaderClass() {
  return registeredLoaderClass();
}

bool LorekitSceneLoader::RegisterLoaderClass(const engine::ClassInfo& loaderClass) {
  // Only the address is kept, so loaderClass must outlive its use; a later registration replaces
  // it.
  registeredLoaderClass() = &loaderClass;
  return true;
}

}  // namespace Brimwood::Lorekit
