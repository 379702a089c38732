// Each format's decoder feeds the same reduction; the table below is where a build chooses them.
#include "frontend/picture_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "frontend/stb_decoder.h"
#ifndef MERIGRAF_STB_PICTURES
#include "frontend/jpeg_decoder.h"
#include "frontend/png_decoder.h"
#endif

namespace {

struct Format {
  std::string_view extension;
  void (*decode)(const std::filesystem::path&, PictureReduction&);
};

// The one place that chooses each format's decoder. PNG and JPEG are read row by row, so
// pictures of any size the header check lets through take little memory; a build without
// libpng and libjpeg (the browser's defines MERIGRAF_STB_PICTURES) decodes them whole with stb,
// under the smaller limit of whole pictures.
#ifdef MERIGRAF_STB_PICTURES
constexpr std::array formats{Format{"png", decodeWithStb}, Format{"jpg", decodeWithStb},
                             Format{"jpeg", decodeWithStb}, Format{"gif", decodeWithStb},
                             Format{"bmp", decodeWithStb}};
#else
constexpr std::array formats{Format{"png", decodePng}, Format{"jpg", decodeJpeg}, Format{"jpeg", decodeJpeg},
                             Format{"gif", decodeWithStb}, Format{"bmp", decodeWithStb}};
#endif

std::string extensionOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

}  // namespace

Picture importPicture(const std::filesystem::path& path, PictureSize room, double screenPixelHeight) {
  const std::string extension = extensionOf(path);
  const auto format = std::find_if(formats.begin(), formats.end(), [&](const Format& f) { return f.extension == extension; });
  PictureReduction reduction;
  reduction.room = room;
  reduction.screenPixelHeight = screenPixelHeight;
  (format == formats.end() ? decodeWithStb : format->decode)(path, reduction);
  return reducedPicture(reduction);
}
