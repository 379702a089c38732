// merigraf convert of a photograph of 4000 x 3000 pixels, as a JPEG and as a PNG, to a screen
// file, beside the plain copy of the adapter's 16 384 bytes (BM_MemcpyScreen) in the same run.
// The photograph is tests/pictures/photo-coffee.jpg enlarged, with a grain of noise as a
// camera's sensor gives it, so that it packs as a photograph does.
#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../tests/unit/picture_files.h"
#include "frontend/convert.h"

namespace fs = std::filesystem;

namespace {

constexpr int photoWidth = 4000, photoHeight = 3000;

struct Photographs {
  fs::path folder;
  Photographs() {
    std::string pattern = (fs::temp_directory_path() / "merigraf-bench-XXXXXX").string();
    folder = mkdtemp(pattern.data());
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> small(
        stbi_load(MERIGRAF_PICTURES "/photo-coffee.jpg", &width, &height, &channels, 3), stbi_image_free);
    const RowMaker enlarged = [&](int y, uint8_t* row) {
      uint32_t grain = 2654435761u * uint32_t(y + 1);
      for (int x = 0; x < photoWidth; ++x) {
        const stbi_uc* from = small.get() + (size_t(y * height / photoHeight) * width + x * width / photoWidth) * 3;
        for (int c = 0; c < 3; ++c) {
          grain = grain * 1664525 + 1013904223;
          row[3 * x + c] = static_cast<uint8_t>(std::clamp(from[c] + int(grain >> 29) - 4, 0, 255));
        }
      }
    };
    writeJpegRows(folder / "photo.jpg", {photoWidth, photoHeight, 90}, enlarged);
    writePngRows(folder / "photo.png", {photoWidth, photoHeight}, enlarged);
  }
  ~Photographs() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

const Photographs& photographs() {
  static const Photographs made;
  return made;
}

void convertPhotograph(benchmark::State& state, const std::string& name) {
  std::string in = (photographs().folder / name).string(), out = (photographs().folder / "photo.scn").string();
  std::vector<char*> arguments{in.data(), out.data()};
  for (auto _ : state)
    if (runConvert(static_cast<int>(arguments.size()), arguments.data()) != 0) state.SkipWithError("convert failed");
}

void BM_ConvertPhotoJpeg(benchmark::State& state) { convertPhotograph(state, "photo.jpg"); }
void BM_ConvertPhotoPng(benchmark::State& state) { convertPhotograph(state, "photo.png"); }

}  // namespace

BENCHMARK(BM_ConvertPhotoJpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertPhotoPng)->Unit(benchmark::kMillisecond);
