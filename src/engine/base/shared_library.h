#pragma once

// A system library opened while the program runs, by its versioned file name
// ("libcurl.so.4"), for the parts that only some runs use: a run that never downloads or
// unpacks anything never loads those libraries, nor the dozens they bring with them.
// Libraries stay open to the end of the process, so functions taken from them stay valid.
// The library's own header still gives the types and prototypes (see engine/net/curl_library.h).

#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace engine {

// An open library: its handle and the file name it was opened by.
struct SharedLibrary {
  void* handle = nullptr;
  std::string fileName;
};

// Opens `fileName` from the system's library path. The error says what needs it:
//   "<purpose> need <fileName>: <the loader's reason>"
Result<SharedLibrary> openSharedLibrary(std::string_view purpose, const std::string& fileName);

// The address of the function `name` in `library`, or an error naming both.
Result<void*> librarySymbol(std::string_view purpose, const SharedLibrary& library,
                            const char* name);

// Takes the function `name` from `library` into `function`; on failure keeps the first
// error in `status`.
template <class Function>
void bindLibraryFunction(std::string_view purpose, const SharedLibrary& library, const char* name,
                         Function*& function, Status& status) {
  if (!status) return;
  Result<void*> address = librarySymbol(purpose, library, name);
  if (!address) {
    status = address.error();
    return;
  }
  // dlsym hands functions out as object pointers; POSIX guarantees the round trip.
  function = reinterpret_cast<Function*>(address.value());
}

}  // namespace engine
