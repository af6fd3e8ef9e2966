#pragma once

// Turning one caption element's id, timings and text into a caption of the resource, with
// the log lines that reading it writes. Both readers of the caption resource (the quick one
// and the one through pugixml) use it, so they cannot differ in what a caption becomes.

#include <string_view>
#include <vector>

#include "audio/caption_resource.h"
#include "audio/caption_table.h"
#include "engine/log/log.h"

namespace Brimwood::Lorekit {

// A resource being read: its captions so far and its log lines.
struct CaptionReading {
  CaptionTableBuilder captions;
  std::vector<engine::LogLine> log;

  CaptionResource finish() &&;
};

// `timings` is null when the element has no "timings" attribute. Values are as the XML
// parser gives them: escapes decoded, line breaks and tabs in attributes made spaces.
void addCaption(std::string_view id, const std::string_view* timings, std::string_view text,
                std::string_view sourceName, CaptionReading& into);

}  // namespace Brimwood::Lorekit
