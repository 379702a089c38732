// Picture files written row by row for the converter's tests, so that even a gigapixel one is made
// in little memory: PNGs of any depth and kind, interlaced or not, and JPEGs, progressive or not,
// with an EXIF orientation or none. The writers stop the test on a failure.
#pragma once

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// Fills one row of stored bytes: `y` the row, the buffer as long as the format's row.
using RowMaker = std::function<void(int y, uint8_t* row)>;

struct PngShape {
  int width = 0, height = 0;
  int bitDepth = 8;
  int colourType = PNG_COLOR_TYPE_RGB;
  bool interlaced = false;
};

// Rows whose bytes repeat the row above are stored as the difference from it, nothing but zeros,
// so a picture of a few bands packs into little.
inline void writePngRows(const std::filesystem::path& path, const PngShape& shape, const RowMaker& rowOf) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string());
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row;  // before the jump back, which must leave no object half made
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("cannot write " + path.string());
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, shape.width, shape.height, shape.bitDepth, shape.colourType,
               shape.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, 0, PNG_FILTER_UP);
  png_write_info(png, info);
  const int passes = shape.interlaced ? png_set_interlace_handling(png) : 1;
  row.resize(png_get_rowbytes(png, info));
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < shape.height; ++y) {
      rowOf(y, row.data());
      png_write_row(png, row.data());
    }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path.string());
}

struct JpegShape {
  int width = 0, height = 0;
  int quality = 90;
  bool progressive = false;
  bool fullColour = false;  // colour kept at every pixel, not every other one (4:4:4)
  int orientation = 0;      // the EXIF tag's value; 0 writes no EXIF block
};

// The smallest EXIF block that holds an orientation: a TIFF header and a directory of one entry.
inline std::string exifBlock(int orientation) {
  std::string block("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
  block += {char(orientation), '\0', '\0', '\0', '\0', '\0', '\0', '\0'};
  return block;
}

// 8-bit RGB rows.
inline void writeJpegRows(const std::filesystem::path& path, const JpegShape& shape, const RowMaker& rowOf) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path.string());
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);  // exits the test on a failure
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = shape.width;
  info.image_height = shape.height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, shape.quality, TRUE);
  if (shape.progressive) jpeg_simple_progression(&info);
  if (shape.fullColour)
    for (int i = 0; i < info.num_components; ++i) info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  if (shape.orientation != 0) {
    const std::string block = exifBlock(shape.orientation);
    jpeg_write_marker(&info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(block.data()),
                      static_cast<unsigned>(block.size()));
  }
  std::vector<JSAMPLE> row(size_t(shape.width) * 3);
  while (info.next_scanline < info.image_height) {
    rowOf(static_cast<int>(info.next_scanline), row.data());
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  if (std::fclose(file) != 0) throw std::runtime_error("cannot write " + path.string());
}
