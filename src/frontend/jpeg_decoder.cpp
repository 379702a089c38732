// libjpeg decodes each 8 x 8 block straight to 1 to 8 pixels a side, so a picture many times
// the screen's size costs little more than reading its file. A JPEG stored in one scan is
// decoded a band of blocks at a time; one of several scans (progressive ones are) keeps every
// block's coefficients until the last scan, so its size is bounded by that memory. libjpeg
// reports errors by a long jump back to the function that set it up, so that function keeps
// nothing with a destructor of its own.
#include "frontend/jpeg_decoder.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the coefficients of a JPEG of several scans may take: as much as a picture decoded whole
// (4 bytes a pixel of mostWholePixels), since such a JPEG is held whole as it is read. A 12
// megapixel one with colour at every pixel takes 72 MB.
constexpr long mostScanMemory = 4 * mostWholePixels;

struct JpegFailure {
  jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it is one to the whole
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void leaveJpeg(j_common_ptr info) {
  JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
  (*info->err->format_message)(info, failure->message);
  std::longjmp(failure->jump, 1);
}

// libjpeg makes up the rest of a file cut short as grey; that is no picture of the file.
void judgeJpegMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) {
    JpegFailure* failure = reinterpret_cast<JpegFailure*>(info->err);
    std::snprintf(failure->message, sizeof failure->message, "the file ends before the picture does");
    std::longjmp(failure->jump, 1);
  }
}

// The orientation tag (0112) of the first directory of an APP1 "Exif" block; 1 where there is none.
int exifOrientation(const uint8_t* data, size_t size) {
  constexpr size_t tiffStart = 6;
  if (size < tiffStart + 8 || std::memcmp(data, "Exif\0\0", tiffStart) != 0) return 1;
  const uint8_t* tiff = data + tiffStart;
  const size_t length = size - tiffStart;
  const bool intel = tiff[0] == 'I' && tiff[1] == 'I';
  if (!intel && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  const auto word = [&](size_t at) -> uint32_t {
    return intel ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
  };
  const auto longWord = [&](size_t at) { return intel ? word(at) | word(at + 2) << 16 : word(at) << 16 | word(at + 2); };
  const size_t directory = longWord(4);
  if (word(2) != 42 || directory > length - 2) return 1;
  constexpr uint32_t orientationTag = 0x0112, shortType = 3;
  for (size_t entry = directory + 2, i = 0; i < word(directory) && entry + 12 <= length; ++i, entry += 12)
    if (word(entry) == orientationTag && word(entry + 2) == shortType) {
      const uint32_t value = word(entry + 8);
      return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
    }
  return 1;
}

int orientationOf(jpeg_decompress_struct& info) {
  for (jpeg_saved_marker_ptr marker = info.marker_list; marker; marker = marker->next)
    if (marker->marker == JPEG_APP0 + 1) return exifOrientation(marker->data, marker->data_length);
  return 1;
}

long scanMemory(const jpeg_decompress_struct& info) {
  long bytes = 0;
  for (int i = 0; i < info.num_components; ++i)
    bytes += long(info.comp_info[i].width_in_blocks) * long(info.comp_info[i].height_in_blocks) * long(sizeof(JBLOCK));
  return bytes;
}

void checkScanMemory(jpeg_decompress_struct& info) {
  if (!jpeg_has_multiple_scans(&info)) return;
  const long bytes = scanMemory(info);
  if (bytes <= mostScanMemory) return;
  throw PictureProblem(std::string(info.progressive_mode ? "a progressive JPEG" : "a JPEG of several scans") +
                       " of " + std::to_string(info.image_width) + " x " + std::to_string(info.image_height) +
                       " pixels, which takes " + std::to_string(bytes >> 20) + " MB to read, more than the " +
                       std::to_string(mostScanMemory >> 20) + " MB the converter gives it");
}

// The fewest eighths of the stored size that are still at least the reduced picture's size, so
// the box filter has every stored pixel's share in one decoded pixel or more.
void chooseScale(jpeg_decompress_struct& info, const PictureReduction& reduction) {
  const PictureSize wanted = reducedAsStored(reduction);
  info.scale_denom = 8;
  for (info.scale_num = 1; info.scale_num < 8; ++info.scale_num)
    if ((int64_t(info.image_width) * info.scale_num + 7) / 8 >= wanted.width &&
        (int64_t(info.image_height) * info.scale_num + 7) / 8 >= wanted.height)
      break;
}

// CMYK as Adobe's programs store it, each ink inverted: the light that passes both the ink of a
// colour and the black.
void cmykToRgb(const uint8_t* cmyk, uint8_t* rgb, int count, bool inverted) {
  for (int i = 0; i < count; ++i, cmyk += 4, rgb += 3)
    for (int c = 0; c < 3; ++c) {
      const int ink = inverted ? cmyk[c] : 255 - cmyk[c], black = inverted ? cmyk[3] : 255 - cmyk[3];
      rgb[c] = static_cast<uint8_t>(ink * black / 255);
    }
}

bool readJpegRows(jpeg_decompress_struct& info, std::FILE* file, JpegFailure& failure, PictureReduction& reduction,
                  std::vector<uint8_t>& row, std::vector<uint8_t>& rgb) {
  if (setjmp(failure.jump)) return false;
  jpeg_create_decompress(&info);
  // Beyond the bound above, a picture of several scans fails here too rather than taking more.
  info.mem->max_memory_to_use = mostScanMemory + (8L << 20);
  jpeg_stdio_src(&info, file);
  jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_read_header(&info, TRUE);
  fitPicture(reduction, {info.image_width, info.image_height, 1, 1, orientationOf(info)}, mostStreamedPixels);
  checkScanMemory(info);
  chooseScale(info, reduction);
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(&info);
  const int width = static_cast<int>(info.output_width);
  startRows(reduction, width, static_cast<int>(info.output_height));
  row.resize(size_t(width) * info.output_components);
  rgb.resize(size_t(width) * 3);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW rows[] = {row.data()};
    jpeg_read_scanlines(&info, rows, 1);
    if (cmyk) cmykToRgb(row.data(), rgb.data(), width, info.saw_Adobe_marker);
    addRow(reduction, y, cmyk ? rgb.data() : row.data());
  }
  jpeg_finish_decompress(&info);
  return true;
}

// Destroying a decompression that was never created does nothing.
struct JpegReading {
  jpeg_decompress_struct info{};
  ~JpegReading() { jpeg_destroy_decompress(&info); }
};

}  // namespace

void decodeJpeg(const std::filesystem::path& path, PictureReduction& reduction) {
  errno = 0;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) throw PictureProblem(std::string("cannot be read: ") + std::strerror(errno));
  JpegFailure failure{};
  JpegReading reading;
  reading.info.err = jpeg_std_error(&failure.manager);
  failure.manager.error_exit = leaveJpeg;
  failure.manager.emit_message = judgeJpegMessage;
  std::vector<uint8_t> row, rgb;
  if (!readJpegRows(reading.info, file.get(), failure, reduction, row, rgb))
    throw PictureProblem(std::string("cannot be read as a JPEG picture: ") + failure.message);
}
