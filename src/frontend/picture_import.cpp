// Each format's decoder feeds the same reduction; the table below is where a build chooses them.
// A file's first bytes say its format whatever its name says, so a PNG saved as photo.jpg reads
// as the PNG it is, and no file reaches the decoder of another format: stb's own JPEG decoder
// stops the program on an assertion over some broken files, and stb sees a JPEG in any file
// that begins with 0xFF.
#include "frontend/picture_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string>
#include <string_view>

#include "frontend/stb_decoder.h"
#ifndef MERIGRAF_STB_PICTURES
#include "frontend/jpeg_decoder.h"
#include "frontend/png_decoder.h"
#endif

namespace {

using Decoder = void (*)(const std::filesystem::path&, PictureReduction&);

struct Format {
  std::string_view extension;
  std::string_view signature;  // how its files begin
  Decoder decode;
};

constexpr std::string_view pngSignature("\x89PNG\r\n\x1A\n", 8), jpegSignature("\xFF", 1);

// The one place that chooses each format's decoder. PNG and JPEG are read row by row, so
// pictures of any size the header check lets through take little memory; a build without
// libpng and libjpeg (the browser's defines MERIGRAF_STB_PICTURES) decodes them whole with stb,
// under the smaller limit of whole pictures.
#ifdef MERIGRAF_STB_PICTURES
constexpr Decoder pngDecoder = decodeWithStb, jpegDecoder = decodeWithStb;
#else
constexpr Decoder pngDecoder = decodePng, jpegDecoder = decodeJpeg;
#endif
constexpr std::array formats{Format{"png", pngSignature, pngDecoder}, Format{"jpg", jpegSignature, jpegDecoder},
                             Format{"jpeg", jpegSignature, jpegDecoder}, Format{"gif", "GIF8", decodeWithStb},
                             Format{"bmp", "BM", decodeWithStb}};

std::string extensionOf(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  if (!extension.empty()) extension.erase(0, 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

std::string beginningOf(const std::filesystem::path& path) {
  std::string bytes(pngSignature.size(), '\0');
  std::ifstream file(path, std::ios::binary);
  file.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return bytes;
}

// The format the file's first bytes show, else the one its extension names; a file of neither
// goes to stb, which knows a few kinds more.
Decoder decoderFor(const std::filesystem::path& path) {
  const std::string beginning = beginningOf(path), extension = extensionOf(path);
  for (const Format& format : formats)
    if (beginning.starts_with(format.signature)) return format.decode;
  for (const Format& format : formats)
    if (format.extension == extension) return format.decode;
  return decodeWithStb;
}

}  // namespace

Picture importPicture(const std::filesystem::path& path, PictureSize room, double screenPixelHeight) {
  PictureReduction reduction;
  reduction.room = room;
  reduction.screenPixelHeight = screenPixelHeight;
  decoderFor(path)(path, reduction);
  return reducedPicture(reduction);
}
