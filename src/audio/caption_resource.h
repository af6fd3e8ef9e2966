#pragma once

// Reading the caption resource: the XML text asset "Strings" that holds every closed caption.
//
// Every element whose qualified name is exactly "string", at any depth, is one caption:
//
//   <captions>
//     <string id="VO_Intro_01" timings="1.5 3">WELCOME-TO-THE
//   LOOK-AT-ALL
//   The last line, shown literally if it is no text id</string>
//   </captions>
//
// "id" is the asset name of the clip the caption belongs to; an element without it is passed
// over. "timings" holds the start times in seconds of the second, third, ... line; the first line
// always starts at 0, so n numbers give time = [0, t1, ..., tn], and without "timings" time = [0].
// The text is cut at every line feed into lines, kept as written: not trimmed, empty lines count.
//
// How the reader settles the cases the format leaves open:
// - The text is the element's first child node: its value when that node is text or CDATA,
//   otherwise (no child at all, or a child element first) the empty string, which makes one empty
//   line. Comments and processing instructions are not kept by the parser, so a comment right
//   after the start tag is passed over and the text after it is used.
// - Timings are split at every single space and each piece must be a finite number written with
//   '.' as the decimal separator, whatever the process locale. A piece that is not (the empty
//   pieces that doubled, leading or trailing spaces leave included) skips the whole caption with
//   a warning that names its id; the information line "Read" is then not written for it.
// - A caption with more lines than start times keeps the lines that have one and drops the rest
//   with a warning that names its id. Start times beyond the last line are kept and never used.
// - Of two captions with the same id the first one read counts; a skipped caption does not count.
// - A document that is not well-formed XML gives one error line, naming the source, the byte
//   offset with its line and column, and the parser's description, and no captions at all.
//   Well-formedness is what pugixml checks; it lets a repeated attribute through, and then the
//   first one counts.
// - CR LF and lone CR become LF, and tabs and line breaks inside attribute values become spaces,
//   as XML prescribes.

#include <string_view>
#include <vector>

#include "audio/caption_table.h"
#include "engine/log/log.h"

namespace Brimwood::Lorekit {

// What reading the caption resource gives: the captions by id, and the lines the reading writes
// to the engine log, in the order it writes them, for the caller to pass on.
struct CaptionResource {
  // Caption id (exact match) to caption.
  CaptionTable captions;
  std::vector<engine::LogLine> log;
};

// Reads the captions from the XML text of the caption resource. sourceName names the resource
// in the log lines (e.g. "Strings").
CaptionResource readCaptionResource(std::string_view xmlText, std::string_view sourceName);

// The same through pugixml's document alone, which readCaptionResource falls back on for what
// its quick reader does not take; both give the same for every document.
CaptionResource readCaptionResourceThroughDocument(std::string_view xmlText,
                                                   std::string_view sourceName);

}  // namespace Brimwood::Lorekit
