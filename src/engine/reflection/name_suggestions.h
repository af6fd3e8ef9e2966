#pragma once

// The names a story file may write, for "did you mean" when it writes another.

#include <string>
#include <vector>

namespace engine {

class ClassInfo;

// The fields a story file may set on `cls`, base classes' first.
std::vector<std::string> storedFieldNames(const ClassInfo& cls);
// The short names of the classes of `expected` (or derived) a story file may name.
std::vector<std::string> creatableClassNames(const ClassInfo& expected);

}  // namespace engine
