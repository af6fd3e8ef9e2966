// A translation table of any bytes gives a table or one error.

#include "fuzz_target.h"
#include "localization/translation_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto table = localization::parseTranslationTable(fuzz::asText(data, size),
                                                   localization::kTranslationsFile);
  // A table that reads must answer look-ups of what it holds.
  if (table) {
    for (const auto& [language, texts] : table.value())
      for (const auto& [id, text] : texts) (void)localization::resolve(table.value(), language, id);
  }
  return 0;
}
