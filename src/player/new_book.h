#pragma once

// `lorekit new DIR`: writes a small book that plays as it is, for an author to start from: a
// title page, a page where the child taps a ball, a page where an apple goes into a basket,
// narration with captions in English and French, the navigation menu on every page and a
// grown-ups' button behind the parental gate. Every file is pretty-printed JSON (or XML, PNG
// and WAV) that docs/tutorial.md walks through; scripts are written in the scenes.

#include <filesystem>

#include "engine/base/result.h"

namespace lorekit_player {

// Writes the book into `folder`, which must not exist or be empty. The error names the
// folder or file and why.
engine::Status writeNewBook(const std::filesystem::path& folder);

// The command: writes the book and says how to play it; the exit code.
int runNew(const std::filesystem::path& folder);

}  // namespace lorekit_player
