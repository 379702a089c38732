// Pictures of the screen: the shape of a pixel travels in the PNG and comes back, the 4:3 picture
// is the screen by the nearest neighbour, and a picture that cannot be written or read says which
// file and why, leaving no part-written file.
#include "frontend/screen_picture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/display_services.h"
#include "platform/machine.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

struct PictureFolder : ::testing::Test {
  fs::path folder;
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so the pattern has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/merigraf-picture-XXXXXX";
    folder = mkdtemp(pattern);
  }
  void TearDown() override { fs::remove_all(folder); }
};

TEST_F(PictureFolder, EachModeSaysTheShapeOfItsPixelsAndReadsItBack) {
  struct Case {
    int16_t mode;
    int pixelWidth, pixelHeight;
  };
  // A 4:3 screen of 320 x 200 has pixels 4/320 wide and 3/200 high, which is 5 to 6; 640 across
  // halves the width, giving 5 to 12.
  const Case cases[] = {{1, 5, 6}, {2, 5, 12}, {0, 5, 12}};
  for (const Case& c : cases) {
    Machine m;
    setScreenMode(m, c.mode);
    writePng(folder / "s.png", renderScreen(m));
    const Picture back = readPng(folder / "s.png");
    EXPECT_EQ(back.pixelWidth, c.pixelWidth) << "mode " << c.mode;
    EXPECT_EQ(back.pixelHeight, c.pixelHeight) << "mode " << c.mode;
  }
  // A picture built without a shape must come back with square pixels, 1 by 1.
  writePng(folder / "square.png", Picture{2, 2, {0, 1, 2, 3}});
  EXPECT_EQ(readPng(folder / "square.png").pixelWidth, 1);
  EXPECT_EQ(readPng(folder / "square.png").pixelHeight, 1);
}

TEST(SquarePicture, IsTheScreenByTheNearestNeighbourAtFourToThree) {
  for (const int width : {320, 640}) {
    Picture screen{width, 200, {}};
    // Each pixel holds its own index, so a sample taken from the wrong place shows up as a wrong
    // value.
    for (int i = 0; i < width * 200; ++i) screen.pixels.push_back(static_cast<uint32_t>(i));
    const Picture square = squarePicture(screen);
    ASSERT_EQ(square.width, 1600);
    ASSERT_EQ(square.height, 1200);
    // At width 320, (4,5) is the last point of the first 5 x 6 block and gives pixel 0, while
    // (5,6) starts the next block diagonally: 6 / 6 * 320 + 5 * 320 / 1600 = 321.
    for (const auto& [x, y] : {std::pair{0, 0}, {4, 5}, {5, 6}, {1599, 1199}, {801, 600}, {2, 7}})
      EXPECT_EQ(square.pixels[y * 1600 + x], screen.pixels[y / 6 * width + x * width / 1600])
          << width << " at " << x << "," << y;
  }
}

TEST_F(PictureFolder, AFailureNamesTheFileAndTheReasonAndLeavesNoFile) {
  const Picture picture{2, 2, {0, 1, 2, 3}};
  // An action that throws nothing yields "no failure", which matches none of the expected
  // messages.
  const auto failure = [](const std::function<void()>& action) -> std::string {
    try {
      action();
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "no failure";
  };
  const fs::path missing = folder / "nowhere" / "s.png";
  EXPECT_EQ(failure([&] { writePng(missing, picture); }),
            "cannot write " + missing.string() + ": No such file or directory");
  EXPECT_EQ(failure([&] { writePng(folder, picture); }), "cannot write " + folder.string() + ": Is a directory");
  EXPECT_EQ(failure([&] { readPng(missing); }), "cannot read " + missing.string() + ": No such file or directory");
  putFile(folder / "text.png", "not a picture at all");
  // Position 0 means the message begins with this text; the reason after it is left open.
  EXPECT_EQ(failure([&] { readPng(folder / "text.png"); }).find("cannot read " + (folder / "text.png").string() + ": "), 0u);
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
