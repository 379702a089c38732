// The converter's picture import. The first byte chooses the picture's reader by its extension
// (PNG, JPEG, GIF, BMP), what it becomes (a screen file, or a figure file of one of the three
// forms), the screen mode and the dithering; the other bytes are the picture.
#include <array>
#include <string>

#include "frontend/convert.h"
#include "fuzz_home.h"

namespace {

constexpr std::array pictureExtensions{".png", ".jpg", ".gif", ".bmp"};
constexpr std::array figureExtensions{".fig", ".pic", ".bas", ".fig"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t choice = data[0];
  resetHome();
  const std::string picture = std::string("in") + pictureExtensions[choice & 3];
  std::string in = (fuzzHome() / picture).string();
  std::string out = (fuzzHome() / "out").string() +
                          ((choice & 4) != 0 ? figureExtensions[(choice >> 5) & 3] : ".scn");
  writeHomeFile(picture, bytesOf(data + 1, size - 1));
  std::string mode = (choice & 8) != 0 ? "2" : "1", dither = (choice & 16) != 0 ? "none" : "diffuse";
  std::string modeOption = "--mode", ditherOption = "--dither";
  std::array<char*, 6> arguments{in.data(), out.data(), modeOption.data(), mode.data(),
                                 ditherOption.data(), dither.data()};
  runConvert(static_cast<int>(arguments.size()), arguments.data());
  return 0;
}
