// Reading the caption resource against pugixml's own parse of the same bytes, on a resource of
// 2,000 captions of two to four lines each. Both report bytes per second; the reader should
// come close to the parser.

#include <benchmark/benchmark.h>

#include <string>

#include <pugixml.hpp>

#include "audio/caption_resource.h"

namespace {

std::string captionResource(int count) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n";
  for (int i = 0; i < count; ++i) {
    const int lines = 2 + i % 3;
    xml += "  <string id=\"VO_Page" + std::to_string(i / 20) + "_" + std::to_string(i) +
           "\" timings=\"";
    for (int l = 1; l < lines; ++l) {
      if (l > 1) xml += ' ';
      xml += std::to_string(l * 2) + "." + std::to_string(i % 10);
    }
    xml += "\">";
    for (int l = 0; l < lines; ++l) {
      if (l > 0) xml += '\n';
      xml += l % 2 == 0 ? "CAPTION-TEXT-ID-" + std::to_string(i * 4 + l)
                        : "The little fox looked &amp; listened, line " + std::to_string(l);
    }
    xml += "</string>\n";
  }
  xml += "</resources>\n";
  return xml;
}

const std::string& resource() {
  static const std::string xml = captionResource(2000);
  return xml;
}

void BM_PugixmlParseCaptions(benchmark::State& state) {
  const std::string& xml = resource();
  for (auto _ : state) {
    pugi::xml_document document;
    const auto result = document.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    benchmark::DoNotOptimize(result.status);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_PugixmlParseCaptions);

void BM_ReadCaptionResource(benchmark::State& state) {
  const std::string& xml = resource();
  for (auto _ : state) {
    auto captions = Brimwood::Lorekit::readCaptionResource(xml, "Strings");
    benchmark::DoNotOptimize(captions.captions.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ReadCaptionResource);

}  // namespace
