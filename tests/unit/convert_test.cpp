// The converter: pictures fitted into a screen or a figure in the mode's colours, with and
// without diffusion, the program's files back to pictures, and the command lines and files it
// refuses with one line, its status and OUT left as it was.
#include "frontend/convert.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/paper_printer.h"
#include "frontend/screen_picture.h"
#include "platform/display.h"
#include "paper_sheets.h"
#include "picture_files.h"
#include "platform/machine.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t black = 0x000000, cyan = 0x55FFFF, magenta = 0xFF55FF, white = 0xFFFFFF;

struct Outcome {
  int status;
  std::string errors;
};

// A picture of horizontal bands, one colour each, of equal height.
Picture bands(int width, int height, const std::vector<uint32_t>& colours) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y)
    picture.pixels.insert(picture.pixels.end(), width, colours[y * colours.size() / height]);
  return picture;
}

Picture filled(int width, int height, uint32_t colour) { return bands(width, height, {colour}); }

// A picture of vertical stripes, one colour each, of equal width.
Picture stripes(int width, int height, const std::vector<uint32_t>& colours) {
  Picture picture{width, height, {}};
  for (int i = 0; i < width * height; ++i) picture.pixels.push_back(colours[i % width * colours.size() / width]);
  return picture;
}

class ConvertTest : public ::testing::Test {
 protected:
  fs::path root;

  ConvertTest() {
    std::string pattern = (fs::temp_directory_path() / "merigraf-convert-XXXXXX").string();
    root = mkdtemp(pattern.data());
  }
  ~ConvertTest() override {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  fs::path at(const std::string& name) const { return root / name; }

  Outcome convert(std::vector<std::string> args) const {
    for (std::string& arg : args)
      if (!arg.starts_with("-") && arg.find('.') != std::string::npos) arg = at(arg).string();
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    ::testing::internal::CaptureStderr();
    const int status = runConvert(static_cast<int>(argv.size()), argv.data());
    return {status, ::testing::internal::GetCapturedStderr()};
  }

  // A screen file read into a machine of the mode.
  std::unique_ptr<Machine> screenOf(const std::string& name, int16_t mode) const {
    auto m = std::make_unique<Machine>();
    setScreenMode(*m, mode);
    const std::string bytes = fileBytes(at(name));
    EXPECT_EQ(bytes.size(), 16392u);
    const std::string dump = bytes.substr(7, videoMemorySize);
    replaceVideoMemory(*m, std::span(reinterpret_cast<const uint8_t*>(dump.data()), dump.size()));
    return m;
  }

  // A PNG whose header gives 40 000 x 40 000 pixels, a JPEG whose frame gives 60 000 x 50 000 and a
  // progressive one with colour at every pixel whose frame gives 8000 x 6000, whose coefficients,
  // 3 x 128 bytes a block of 8 x 8 pixels, take 288 000 000 bytes: each over a few bytes of picture.
  void writeLargePictureHeaders() const {
    const auto chunk = [](const std::string& type, const std::string& data) {
      const std::string body = type + data;
      const uint32_t length = static_cast<uint32_t>(data.size());
      const uint32_t check = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
      const auto word = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
      return word(length) + body + word(check);
    };
    const std::string size("\0\0\x9C\x40\0\0\x9C\x40\x01\0\0\0\0", 13);
    putFile(at("huge.png"), "\x89PNG\r\n\x1A\n" + chunk("IHDR", size) + chunk("IDAT", "") + chunk("IEND", ""));
    const auto jpegFramed = [&](const std::string& name, const JpegShape& shape, const std::string& frame,
                                const std::string& size) {
      writeJpegRows(at(name), shape, [](int, uint8_t* row) { std::fill_n(row, 48, 128); });
      std::string jpeg = fileBytes(at(name));
      jpeg.replace(jpeg.find(frame) + 5, 4, size);  // height, then width, high byte first
      putFile(at(name), jpeg);
    };
    jpegFramed("huge.jpg", {16, 16}, "\xFF\xC0", std::string("\xC3\x50\xEA\x60", 4));
    jpegFramed("progressive.jpg", {16, 16, 75, true, true}, "\xFF\xC2", std::string("\x17\x70\x1F\x40", 4));
  }

  // A PNG and a JPEG of varied pixels, each with its second half taken away.
  void writeCutPictures() const {
    const RowMaker varied = [](int y, uint8_t* row) {
      for (int x = 0; x < 3 * 64; ++x) row[x] = static_cast<uint8_t>(x * 37 ^ y * 91);
    };
    writePngRows(at("cut.png"), {64, 64}, varied);
    writeJpegRows(at("cut.jpg"), {64, 64}, varied);
    for (const std::string name : {"cut.png", "cut.jpg"}) {
      const std::string whole = fileBytes(at(name));
      putFile(at(name), whole.substr(0, whole.size() / 2));
    }
  }

  // The files of the folder other than the ones the test wrote: what a failure left behind.
  std::vector<std::string> leftovers(const std::vector<std::string>& written) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root))
      if (std::find(written.begin(), written.end(), entry.path().filename()) == written.end())
        names.push_back(entry.path().filename());
    return names;
  }
};

// The colour numbers of every pixel of a machine's screen, row by row.
std::vector<int16_t> screenColours(const Machine& m) {
  std::vector<int16_t> colours;
  for (int16_t y = 0; y < 200; ++y)
    for (int16_t x = 0; x < screenWidth(m.display); ++x) colours.push_back(getPixel(m, x, y));
  return colours;
}

// The rectangle that the pixels of colours other than 0 fill: left, top, width, height.
std::array<int, 4> drawnArea(const Machine& m) {
  int left = 9999, top = 9999, right = -1, bottom = -1;
  for (int16_t y = 0; y < 200; ++y)
    for (int16_t x = 0; x < screenWidth(m.display); ++x)
      if (getPixel(m, x, y) != 0) {
        left = std::min<int>(left, x), right = std::max<int>(right, x);
        top = std::min<int>(top, y), bottom = std::max<int>(bottom, y);
      }
  return {left, top, right - left + 1, bottom - top + 1};
}

// 320 x 240 square pixels have the shape of the 4:3 screen in either mode: the bands fill it, each
// in its own colour, the rows between bands included.
TEST_F(ConvertTest, APictureOfTheScreensShapeFillsTheScreenInTheModesColours) {
  writePng(at("four.png"), bands(320, 240, {black, cyan, magenta, white}));
  ASSERT_EQ(convert({"four.png", "four.scn"}).status, 0);
  const std::string file = fileBytes(at("four.scn"));
  EXPECT_EQ(file.substr(0, 7), std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7));
  EXPECT_EQ(file.back(), '\x1A');
  std::vector<int16_t> expected;
  for (int y = 0; y < 200; ++y) expected.insert(expected.end(), 320, static_cast<int16_t>(y / 50));
  EXPECT_EQ(screenColours(*screenOf("four.scn", 1)), expected);

  writePng(at("two.png"), bands(320, 240, {black, white}));
  ASSERT_EQ(convert({"two.png", "two.scn", "--mode", "2"}).status, 0);
  expected.clear();
  for (int y = 0; y < 200; ++y) expected.insert(expected.end(), 640, static_cast<int16_t>(y / 100));
  EXPECT_EQ(screenColours(*screenOf("two.scn", 2)), expected);
}

struct FitCase {
  int width, height, mode;
  std::array<int, 4> area;  // left, top, width, height on the screen
};

// A pixel of the screen is 1.2 (mode 1) or 2.4 (mode 2) times as tall as it is wide; the picture
// keeps its shape and stands in the middle.
TEST_F(ConvertTest, APictureKeepsItsShapeAndIsCentred) {
  const FitCase cases[] = {
      {100, 100, 1, {40, 0, 240, 200}},   {100, 100, 2, {80, 0, 480, 200}},
      {400, 100, 1, {0, 66, 320, 67}},    {400, 100, 2, {0, 66, 640, 67}},
      {100, 400, 1, {130, 0, 60, 200}},   {3000, 30, 1, {0, 98, 320, 3}},
      {5000, 10, 2, {0, 99, 640, 1}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " mode " + std::to_string(c.mode));
    writePng(at("in.png"), filled(c.width, c.height, white));
    ASSERT_EQ(convert({"in.png", "out.scn", "--mode=" + std::to_string(c.mode)}).status, 0);
    EXPECT_EQ(drawnArea(*screenOf("out.scn", static_cast<int16_t>(c.mode))), c.area);
  }
}

struct GreyCase {
  uint32_t grey;
  double whiteShare;  // of the diffused pixels
  int16_t nearest;
};

// Diffusion gives a grey the light it has: white's times its value made linear, mid grey 128 a
// fifth, and that share of its pixels is white, evenly over the rows. Only part of each error is
// handed on, so where the white dots would be few they thin out (by a third at 64), and a grey
// close to black or white settles on it. The nearest colour alone makes each all black or white.
TEST_F(ConvertTest, DiffusionKeepsTheLightOfGreysAndSettlesNearBlackAndWhite) {
  const GreyCase cases[] = {
      {0x202020, 0, 0}, {0x404040, 0.034, 0}, {0x808080, 0.209, 1}, {0xC0C0C0, 0.525, 1}, {0xFEFEFE, 1, 1}};
  for (const GreyCase& c : cases) {
    SCOPED_TRACE(c.grey);
    writePng(at("grey.png"), filled(320, 240, c.grey));
    ASSERT_EQ(convert({"grey.png", "plain.scn", "--mode", "2", "--dither", "none"}).status, 0);
    ASSERT_EQ(convert({"grey.png", "spread.scn", "--mode", "2"}).status, 0);
    const std::vector<int16_t> plain = screenColours(*screenOf("plain.scn", 2));
    EXPECT_EQ(std::count(plain.begin(), plain.end(), c.nearest), 640 * 200);
    const std::vector<int16_t> spread = screenColours(*screenOf("spread.scn", 2));
    for (int band = 0; band < 4; ++band) {
      const long whites = std::count(spread.begin() + band * 640 * 50, spread.begin() + (band + 1) * 640 * 50, 1);
      EXPECT_NEAR(static_cast<double>(whites) / (640 * 50), c.whiteShare, 0.004) << "band " << band;
    }
  }
}

// A picture becomes the largest block that keeps its shape; each of the three forms holds that
// block, and turns back into the picture in the mode's colours.
TEST_F(ConvertTest, APictureBecomesAFigureInEachFormAndBack) {
  writePng(at("in.png"), stripes(40, 30, {cyan, magenta, white, black}));
  const Picture expected = stripes(320, 200, {cyan, magenta, white, black});
  for (const std::string form : {"fig", "pic", "bas", "PIC", "BAS"}) {
    SCOPED_TRACE(form);
    ASSERT_EQ(convert({"in.png", "block." + form}).status, 0);
    ASSERT_EQ(convert({"block." + form, "back.png"}).status, 0);
    const Picture back = readPng(at("back.png"));
    EXPECT_EQ(back.width, 320);
    EXPECT_EQ(back.height, 200);
    EXPECT_EQ(back.pixels, expected.pixels);
  }
  EXPECT_EQ(fileBytes(at("block.pic"))[0], '\xFD');
  EXPECT_EQ(fileBytes(at("block.fig")).substr(0, 7), " 8004 \r");
  EXPECT_EQ(fileBytes(at("block.bas")).substr(0, 13), "20000 DIM C%(");

  writePng(at("wide.png"), filled(64, 10, white));
  ASSERT_EQ(convert({"wide.png", "wide.pic", "--mode", "2"}).status, 0);
  ASSERT_EQ(convert({"wide.pic", "wide.png", "--mode", "2"}).status, 0);
  const Picture wide = readPng(at("wide.png"));
  EXPECT_EQ(wide.width, 640);
  EXPECT_EQ(wide.height, 42);
  EXPECT_EQ(std::count(wide.pixels.begin(), wide.pixels.end(), white), 640 * 42);
}

// JPEG (progressive too), GIF and BMP come in through the same fitting; a JPEG's colours are near,
// not exact, so the rows beside the edge between black and white are left out.
TEST_F(ConvertTest, JpegGifAndBmpPicturesAreReadToo) {
  std::vector<uint8_t> rgb;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) rgb.insert(rgb.end(), {uint8_t(y < 120 ? 0 : 255), uint8_t(y < 120 ? 0 : 255), uint8_t(y < 120 ? 0 : 255)});
  ASSERT_TRUE(stbi_write_bmp(at("in.bmp").c_str(), 320, 240, 3, rgb.data()));
  ASSERT_TRUE(stbi_write_jpg(at("in.jpg").c_str(), 320, 240, 3, rgb.data(), 95));
  writeJpegRows(at("progressive.jpeg"), {320, 240, 95, true},
                [&](int y, uint8_t* row) { std::copy_n(&rgb[size_t(y) * 320 * 3], 320 * 3, row); });
  for (const std::string name : {"in.bmp", "in.jpg", "progressive.jpeg"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(convert({name, "out.scn", "--mode", "2", "--dither", "none"}).status, 0);
    const std::vector<int16_t> colours = screenColours(*screenOf("out.scn", 2));
    EXPECT_EQ(std::count(colours.begin(), colours.begin() + 640 * 98, 1), 0);
    EXPECT_EQ(std::count(colours.begin() + 640 * 102, colours.end(), 1), 640 * 98);
  }

  // One white pixel: the header, a table of white and black, the image of colour 0 and the end.
  putFile(at("dot.gif"), std::string("GIF89a\x01\0\x01\0\x80\0\0\xFF\xFF\xFF\0\0\0,\0\0\0\0\x01\0\x01\0\0"
                                     "\x02\x02\x44\x01\0;", 35));
  ASSERT_EQ(convert({"dot.gif", "dot.scn"}).status, 0);
  const std::unique_ptr<Machine> dot = screenOf("dot.scn", 1);
  EXPECT_EQ(drawnArea(*dot), (std::array<int, 4>{40, 0, 240, 200}));
  EXPECT_EQ(getPixel(*dot, 160, 100), 3);
}

// The first bytes of a file say its kind, not its name: a PNG saved as .jpg and a JPEG saved as
// .gif read as what they are; a broken JPEG named .bmp is refused as the JPEG it is.
TEST_F(ConvertTest, APictureIsReadAsWhatItsFirstBytesSay) {
  writePng(at("real.png"), bands(320, 240, {black, white}));
  ASSERT_EQ(convert({"real.png", "real.scn", "--mode", "2"}).status, 0);
  const std::string png = fileBytes(at("real.png"));
  writeJpegRows(at("real.jpg"), {320, 240, 95}, [](int y, uint8_t* row) { std::fill_n(row, 960, y < 120 ? 0 : 255); });
  ASSERT_EQ(convert({"real.jpg", "real-jpeg.scn", "--mode", "2"}).status, 0);
  const std::string jpeg = fileBytes(at("real.jpg"));
  putFile(at("png.jpg"), png);
  putFile(at("jpeg.gif"), jpeg);
  putFile(at("broken.bmp"), jpeg.substr(0, 20) + std::string(200, 'c'));
  ASSERT_EQ(convert({"png.jpg", "png.scn", "--mode", "2"}).status, 0);
  EXPECT_EQ(fileBytes(at("png.scn")), fileBytes(at("real.scn")));
  ASSERT_EQ(convert({"jpeg.gif", "jpeg.scn", "--mode", "2"}).status, 0);
  EXPECT_EQ(fileBytes(at("jpeg.scn")), fileBytes(at("real-jpeg.scn")));
  const Outcome broken = convert({"broken.bmp", "broken.scn"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.errors.find("broken.bmp: cannot be read as a JPEG picture: "), std::string::npos) << broken.errors;
}

struct TurnCase {
  int orientation;              // the EXIF tag's, 0 for none
  std::array<int, 4> white;     // where the white half shows: left, top, width, height
};

// A camera held on its side writes the picture as its sensor saw it and says in its EXIF block
// how to turn it: a JPEG stored 64 x 48, black on the left and white on the right, is shown so,
// across the screen or, turned a quarter, 180 pixels wide and centred.
TEST_F(ConvertTest, AJpegIsTurnedAsItsExifOrientationSays) {
  const TurnCase cases[] = {
      {0, {160, 0, 160, 200}}, {1, {160, 0, 160, 200}}, {2, {0, 0, 160, 200}},   {3, {0, 0, 160, 200}},
      {4, {160, 0, 160, 200}}, {5, {70, 100, 180, 100}}, {6, {70, 100, 180, 100}}, {7, {70, 0, 180, 100}},
      {8, {70, 0, 180, 100}},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.orientation);
    writeJpegRows(at("turned.jpg"), {64, 48, 95, false, false, c.orientation}, [](int, uint8_t* row) {
      for (int x = 0; x < 64; ++x) std::fill_n(row + 3 * x, 3, x < 32 ? 0 : 255);
    });
    ASSERT_EQ(convert({"turned.jpg", "turned.scn", "--dither", "none"}).status, 0);
    EXPECT_EQ(drawnArea(*screenOf("turned.scn", 1)), c.white);
  }
}

// A screen shows in the mode asked for, and at 4:3 each of its pixels is 5 x 6 pixels of the picture.
TEST_F(ConvertTest, AScreenFileBecomesTheScreenPicture) {
  Machine m;
  setScreenMode(m, 1);
  fillBox(m, 10, 20, 29, 39, 2);
  std::string image("\xFD\x00\xB8\x00\x00\x00\x40", 7);
  image.append(reinterpret_cast<const char*>(m.display.memory.data()), videoMemorySize);
  putFile(at("plan.scn"), image + '\x1A');
  ASSERT_EQ(convert({"plan.scn", "plan.png"}).status, 0);
  EXPECT_EQ(readPng(at("plan.png")).pixels, renderScreen(m).pixels);

  ASSERT_EQ(convert({"plan.scn", "wide.png", "--aspect"}).status, 0);
  const Picture wide = readPng(at("wide.png"));
  ASSERT_EQ(wide.width, 1600);
  ASSERT_EQ(wide.height, 1200);
  EXPECT_EQ(wide.pixels[120 * 1600 + 50], magenta);  // row 20 begins at picture row 120, column 10 at 50
  EXPECT_EQ(wide.pixels[119 * 1600 + 50], black);
  EXPECT_EQ(wide.pixels[120 * 1600 + 49], black);
  EXPECT_EQ(wide.pixels[239 * 1600 + 149], magenta);  // row 39 ends at picture row 239, column 29 at 149
  EXPECT_EQ(wide.pixels[240 * 1600 + 149], black);
  EXPECT_EQ(wide.pixels[239 * 1600 + 150], black);

  // Stored under any name, the same image is a screen all the same.
  putFile(at("plan.drw"), image);
  ASSERT_EQ(convert({"plan.drw", "plan2.png"}).status, 0);
  EXPECT_EQ(readPng(at("plan2.png")).pixels, renderScreen(m).pixels);
}

struct RefusedCase {
  const char* why;
  std::vector<std::string> args;
  int status;
  const char* message;  // after "merigraf convert: "
};

// The files each test case may meet: a screen file cut short, a text figure whose count promises
// more numbers than it holds, a PNG of 0 x 0 pixels, and so on.
TEST_F(ConvertTest, EveryRefusalIsOneLineWithItsStatusAndLeavesOutAsItWas) {
  putFile(at("cut.scn"), std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7) + std::string(1000, '\x55'));
  putFile(at("short.fig"), " 20 \r\n 6  2 -64  0  0  0 \r\n\x1A");
  putFile(at("huge.fig"), " 20000 \r\n 6 2 \r\n\x1A");
  putFile(at("wrong.fig"), " 5 \r\n 700  2  0  0  0  0 \r\n\x1A");
  putFile(at("text.pic"), " 5 \r\n 6  2 -64  0  0  0 \r\n\x1A");
  putFile(at("notes.bas"), "10 PRINT \"HELLO\"\r\n\x1A");
  putFile(at("notes.txt"), "some notes\n");
  putFile(at("fake.png"), "not a picture at all");
  // The PNG signature and a header chunk of width 0 and height 0 with its checksum, then the end.
  putFile(at("empty.png"), std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\0\0\0\0\0\x08\x02\0\0\0\xB4\xE9\xEB\x45"
                                       "\0\0\0\0IEND\xAE\x42\x60\x82", 45));
  writePng(at("fine.png"), filled(8, 8, white));
  // BMP headers of 61 x 3 014 659 pixels of 24 bits, stored from the bottom and from the top, over
  // ten bytes of pixels; a GIF header of 10 752 x 16 896 pixels and no more.
  const auto word32 = [](uint32_t value) {
    return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
  };
  const auto bmp = [&](int32_t height) {
    return "BM" + word32(64) + word32(0) + word32(54) + word32(40) + word32(61) + word32(uint32_t(height)) +
           std::string("\x01\x00\x18\x00", 4) + std::string(24, '\0') + std::string(10, '\x55');
  };
  putFile(at("cut.bmp"), bmp(3014659));
  putFile(at("top.bmp"), bmp(-3014659));
  putFile(at("huge.gif"), std::string("GIF89a\x00\x2A\x00\x42\x00\x00\x00", 13));
  writeLargePictureHeaders();
  writeCutPictures();
  putFile(at("kept.png"), "what was there");
  putFile(at("kept.scn"), "what was there");
  putFile(at("empty.prn"), "");
  putFile(at("feeds.prn"), "\f\f\r\n");
  putFile(at("ink.prn"), "x");
  putFile(at("kept.pdf"), "what was there");
  const std::vector<std::string> written{"cut.scn",  "short.fig", "huge.fig",  "wrong.fig", "text.pic", "notes.bas",
                                         "notes.txt", "fake.png",  "empty.png", "fine.png", "kept.png", "kept.scn", "empty.prn",
                                         "cut.bmp",  "top.bmp",   "huge.gif", "feeds.prn", "ink.prn", "kept.pdf",
                                         "huge.png", "huge.jpg", "cut.png",  "cut.jpg",  "progressive.jpg"};
  const RefusedCase cases[] = {
      {"truncated image", {"cut.scn", "kept.png"}, 1,
       "cut.scn: a memory image cut short: its header gives 16384 bytes of data, the file holds 1000"},
      {"wrong count", {"short.fig", "kept.png"}, 1, "short.fig: ends before the count of numbers its first line gives"},
      {"count too big", {"huge.fig", "kept.png"}, 1, "huge.fig: its count is above the 10 001 words a figure may have"},
      {"no block", {"wrong.fig", "kept.png"}, 1,
       "wrong.fig: its first two words give no block size the screen can show, or its rows are cut short"},
      {"text as image", {"text.pic", "kept.png"}, 1, "text.pic: not a memory image (its first byte is not 0xFD)"},
      {"not a subroutine", {"notes.bas", "kept.png"}, 1, "notes.bas: not a figure subroutine (no DIM C% line and DATA lines)"},
      {"0 x 0", {"empty.png", "kept.scn"}, 1, "empty.png: cannot be read as a PNG picture"},
      {"not a PNG", {"fake.png", "kept.scn"}, 1, "fake.png: cannot be read as a PNG picture"},
      {"BMP cut short", {"cut.bmp", "kept.scn"}, 1,
       "cut.bmp: a BMP picture cut short: its header gives 61 x 3014659 pixels, the file holds 64 bytes"},
      {"BMP from the top cut short", {"top.bmp", "kept.scn"}, 1,
       "top.bmp: a BMP picture cut short: its header gives 61 x 3014659 pixels, the file holds 64 bytes"},
      {"a PNG of too many pixels", {"huge.png", "kept.scn"}, 1,
       "huge.png: a picture of 40000 x 40000 pixels, more than the 1073741824 the converter takes"},
      {"a JPEG of too many pixels", {"huge.jpg", "kept.scn"}, 1,
       "huge.jpg: a picture of 60000 x 50000 pixels, more than the 1073741824 the converter takes"},
      {"a progressive JPEG too large", {"progressive.jpg", "kept.scn"}, 1,
       "progressive.jpg: a progressive JPEG of 8000 x 6000 pixels, which takes 274 MB to read, more than the 128 MB "
       "the converter gives it"},
      {"PNG cut short", {"cut.png", "kept.scn"}, 1,
       "cut.png: cannot be read as a PNG picture: the file ends before the picture does"},
      {"JPEG cut short", {"cut.jpg", "kept.scn"}, 1,
       "cut.jpg: cannot be read as a JPEG picture: the file ends before the picture does"},
      {"too many pixels", {"huge.gif", "kept.scn"}, 1,
       "huge.gif: a picture of 10752 x 16896 pixels, more than the 33554432 the converter takes"},
      {"missing", {"gone.scn", "kept.png"}, 1, "gone.scn: no such file"},
      {"unknown in", {"notes.txt", "kept.png"}, 2,
       "notes.txt: unknown kind of file (not .scn, .fig, .pic, .bas, .prn, .png, .jpg, .gif or .bmp)"},
      {"unknown out", {"fine.png", "out.tif"}, 2, "out.tif: unknown kind of file (not .png, .pdf, .scn, .fig, .pic or .bas)"},
      {"a PDF in", {"kept.pdf", "kept.png"}, 2, "kept.pdf: PDFs are only written"},
      {"a screen to a PDF", {"cut.scn", "kept.pdf"}, 2, "a PDF is made of a printer job"},
      {"an empty job to a PDF", {"empty.prn", "kept.pdf"}, 1, "empty.prn: puts nothing on paper: no sheet to show"},
      {"blank sheets to a PDF", {"feeds.prn", "kept.pdf"}, 1, "feeds.prn: puts nothing on paper: no sheet to show"},
      {"a PDF in no folder", {"ink.prn", "none/out.pdf"}, 1, "out.pdf: cannot be written: No such file or directory"},
      {"no sheets", {"ink.prn", "kept.png", "--max-sheets", "0"}, 2, "--max-sheets takes a number of sheets 1 to 999999999, not 0"},
      {"sheets of a screen", {"cut.scn", "kept.png", "--max-sheets=3"}, 2, "--max-sheets is for printer jobs only"},
      {"jpeg out", {"cut.scn", "out.jpg"}, 2, "out.jpg: pictures are written as PNG only"},
      {"picture to picture", {"fine.png", "kept.png"}, 2, "pictures become screen or figure files"},
      {"screen to screen", {"cut.scn", "kept.scn"}, 2, "screen files, figure files and printer jobs become pictures"},
      {"a job out", {"fine.png", "out.prn"}, 2, "out.prn: printer jobs are only read"},
      {"an empty job", {"empty.prn", "kept.png"}, 1, "empty.prn: puts nothing on paper: no sheet to show"},
      {"bad line byte", {"empty.prn", "kept.png", "--line-byte", "256"}, 2, "--line-byte takes a byte 0 to 255, not 256"},
      {"line byte of a screen", {"cut.scn", "kept.png", "--line-byte=10"}, 2, "--line-byte is for printer jobs only"},
      {"no OUT", {"fine.png"}, 2, "convert needs IN and OUT"},
      {"three files", {"fine.png", "a.scn", "b.scn"}, 2, "unexpected argument"},
      {"bad mode", {"fine.png", "kept.scn", "--mode", "3"}, 2, "--mode takes 1 or 2, not 3"},
      {"bad dither", {"fine.png", "kept.scn", "--dither=ordered"}, 2, "--dither takes diffuse or none, not ordered"},
      {"missing value", {"fine.png", "kept.scn", "--mode"}, 2, "missing value for --mode"},
      {"unknown option", {"fine.png", "kept.scn", "--colour"}, 2, "unknown option --colour"},
      {"aspect of a picture", {"fine.png", "kept.scn", "--aspect"}, 2, "--aspect is for screen files only"},
      {"dither of a screen", {"cut.scn", "kept.png", "--dither", "none"}, 2, "--dither is for pictures only"},
      {"no such folder", {"fine.png", "none/out.scn"}, 1, "out.scn: cannot be written: No such file or directory"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.why);
    const Outcome outcome = convert(c.args);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_TRUE(outcome.errors.starts_with("merigraf convert: ")) << outcome.errors;
    EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << outcome.errors;
    EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1) << outcome.errors;
    EXPECT_EQ(fileBytes(at("kept.png")), "what was there");
    EXPECT_EQ(fileBytes(at("kept.scn")), "what was there");
    EXPECT_EQ(fileBytes(at("kept.pdf")), "what was there");
    EXPECT_EQ(leftovers(written), std::vector<std::string>{});
  }
}

// x.png gives x-1.png, x-2.png, ...: the sheets the paper printer makes of the job's bytes, with
// the line byte asked for, each name on standard output.
// The program's pictures of the screen say the shape of their pixels, so they fill the screen again
// whatever their size: every screen comes back as it was, through 320 x 200 and 1600 x 1200. At
// 1600 x 1200 a pixel of the 640-pixel mode is 2.5 pixels wide, so the averages at its edges hold
// a little of its neighbours, which diffusion would carry on: there the nearest colour alone.
TEST_F(ConvertTest, AScreenMadeAPictureComesBackTheSameScreen) {
  for (const int16_t mode : {1, 2}) {
    SCOPED_TRACE(mode);
    Machine m;
    setScreenMode(m, mode);
    for (int16_t x = 0; x < screenWidth(m.display); ++x)
      for (int16_t y = 0; y < 200; ++y) setPixel(m, x, y, static_cast<int16_t>((x * 7 + y * 3 + x * y) % (mode == 1 ? 4 : 2)));
    std::string image("\xFD\x00\xB8\x00\x00\x00\x40", 7);
    image.append(reinterpret_cast<const char*>(m.display.memory.data()), videoMemorySize);
    putFile(at("start.scn"), image + '\x1A');
    const std::string modeOption = "--mode=" + std::to_string(mode);
    for (const bool aspect : {false, true}) {
      SCOPED_TRACE(aspect);
      std::vector<std::string> toPicture{"start.scn", "picture.png", modeOption};
      if (aspect) toPicture.push_back("--aspect");
      ASSERT_EQ(convert(toPicture).status, 0);
      std::vector<std::string> toScreen{"picture.png", "again.scn", modeOption};
      if (aspect) toScreen.insert(toScreen.end(), {"--dither", "none"});
      ASSERT_EQ(convert(toScreen).status, 0);
      const std::string again = fileBytes(at("again.scn"));
      EXPECT_TRUE(again == image + '\x1A') << "the screen comes back other than it was";
    }
  }
}

TEST_F(ConvertTest, APrinterJobBecomesPicturesOfItsSheets) {
  const std::string job = "AB\rCD\r\fEF\r";
  putFile(at("job.prn"), job);
  for (const int lineByte : {13, 10}) {
    SCOPED_TRACE(lineByte);
    const std::vector<Sheet> sheets = renderJob(job, lineByte);
    ASSERT_EQ(sheets.size(), 2u);
    ::testing::internal::CaptureStdout();
    const std::string name = "sheets" + std::to_string(lineByte) + ".png";
    ASSERT_EQ(convert({"job.prn", name, "--line-byte", std::to_string(lineByte)}).status, 0);
    const std::string names = ::testing::internal::GetCapturedStdout();
    const std::string stem = at("sheets" + std::to_string(lineByte)).string();
    EXPECT_EQ(names, stem + "-1.png\n" + stem + "-2.png\n");
    for (size_t i = 0; i < sheets.size(); ++i)
      EXPECT_TRUE(readSheet(stem + "-" + std::to_string(i + 1) + ".png").pixels == sheets[i].pixels) << i;
    EXPECT_FALSE(fs::exists(stem + "-3.png"));
  }
  EXPECT_FALSE(renderJob(job, 13)[0].pixels == renderJob(job, 10)[0].pixels) << "the line byte matters to this job";
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(convert({"job.prn", "plain.png"}).status, 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(readSheet(at("plain-1.png")).pixels == renderJob(job, 13)[0].pixels);
}

TEST_F(ConvertTest, HelpSaysHowAndSucceeds) {
  std::string help = "--help";
  char* argv[] = {help.data()};
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(runConvert(1, argv), 0);
  const std::string text = ::testing::internal::GetCapturedStdout();
  EXPECT_TRUE(text.starts_with("usage: merigraf convert IN OUT [--mode 1|2] [--dither diffuse|none] [--aspect] [--line-byte N]\n"
                               "                               [--max-sheets N]\n"));
  EXPECT_NE(text.find("Exit status: 0 done, 1 failed"), std::string::npos);
}

}  // namespace
