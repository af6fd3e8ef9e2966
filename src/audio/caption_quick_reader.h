#pragma once

// A reader for the plain form that caption resources nearly always have, several times quicker
// than building pugixml's document: elements with quoted attributes, text with the five named
// escapes, comments, and processing instructions before the first element. It gives up (returns
// false, leaving `into` untouched) on anything else — CDATA, a document type, other
// references, carriage returns, non-ASCII names, a comment or processing instruction as the first
// thing inside a caption, any malformation — and the caller then reads the resource through
// pugixml. What it accepts, pugixml accepts too and reads the same.

#include <string_view>

#include "audio/caption_resource.h"

namespace Brimwood::Lorekit {

bool readCaptionsQuickly(std::string_view xmlText, std::string_view sourceName,
                         CaptionResource& into);

}  // namespace Brimwood::Lorekit
