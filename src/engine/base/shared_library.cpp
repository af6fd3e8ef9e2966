#include "engine/base/shared_library.h"

#include <dlfcn.h>

namespace engine {
namespace {

std::string loaderError() {
  const char* text = dlerror();
  return text != nullptr ? text : "unknown loader error";
}

}  // namespace

Result<SharedLibrary> openSharedLibrary(std::string_view purpose, const std::string& fileName) {
  // RTLD_LOCAL: its symbols stay out of the way of everything loaded later.
  void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr)
    return Error{std::string(purpose) + " need " + fileName + ": " + loaderError()};
  return SharedLibrary{handle, fileName};
}

Result<void*> librarySymbol(std::string_view purpose, const SharedLibrary& library,
                            const char* name) {
  dlerror();  // a symbol may be null: only dlerror() tells a missing one apart
  void* address = dlsym(library.handle, name);
  if (address == nullptr)
    return Error{std::string(purpose) + " need " + library.fileName + " with " + name + ": " +
                 loaderError()};
  return address;
}

}  // namespace engine
