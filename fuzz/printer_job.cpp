// A printer job on the paper printer: any bytes, with the first as the line byte, rendered into
// at most three sheets (the rest only counted), as the converter and the printer folder do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "frontend/paper_printer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view job(reinterpret_cast<const char*>(data + 1), size - 1);
  renderJobSheets(job, data[0], [](Sheet&&) {}, 3);
  return 0;
}
