// The converter's reading of the program's own files: the first byte chooses what the other bytes
// are (a screen file, or a figure file of one of the three forms) and whether a screen becomes a
// picture of the 4:3 monitor; each is made a PNG.
#include <array>
#include <string>
#include <vector>

#include "frontend/convert.h"
#include "fuzz_home.h"

namespace {

constexpr std::array fileExtensions{".scn", ".fig", ".pic", ".bas"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  resetHome();
  const std::string file = std::string("in") + fileExtensions[choice & 3];
  writeHomeFile(file, bytesOf(data + 1, size - 1));
  std::string in = (fuzzHome() / file).string(), out = (fuzzHome() / "out.png").string();
  std::string aspect = "--aspect";
  std::vector<char*> arguments{in.data(), out.data()};
  if ((choice & 3) == 0 && (choice & 4) != 0) arguments.push_back(aspect.data());
  runConvert(static_cast<int>(arguments.size()), arguments.data());
  return 0;
}
