// The monitor as the window and the page show it. Where the 640 x 200 picture stands, for each way
// of scaling it: sharp at 4:3 with every pixel row equally tall, integer at whole factors near
// 4:3, smooth as large as fits at 4:3; each as large as fits when the output is too small for its
// own way, and always centred. And the picture is drawn again only when what it shows changed.
#include "frontend/monitor_view.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/console.h"
#include "platform/display.h"
#include "platform/machine.h"

namespace {

struct AreaCase {
  const char* what;
  Scaling scaling;
  int outputWidth, outputHeight;
  PictureArea expected;
};

TEST(PictureArea, KeepsTheShapeOfEachScalingAndCentres) {
  const std::array cases{
      AreaCase{"sharp: two rows a pixel row", Scaling::Sharp, 640, 480, {53, 40, 533, 400}},
      AreaCase{"sharp: just short of five", Scaling::Sharp, 1279, 960, {106, 80, 1067, 800}},
      AreaCase{"sharp: a wide full screen", Scaling::Sharp, 1920, 1080, {293, 40, 1333, 1000}},
      AreaCase{"sharp: 5 x 6 for each 320-mode pixel", Scaling::Sharp, 1600, 1200, {0, 0, 1600, 1200}},
      AreaCase{"sharp: the first window on 1920 x 1200", Scaling::Sharp, 1333, 1000, {0, 0, 1333, 1000}},
      AreaCase{"sharp: one short of five", Scaling::Sharp, 1332, 1000, {132, 100, 1067, 800}},
      AreaCase{"sharp: a large full screen", Scaling::Sharp, 2560, 1440, {346, 20, 1867, 1400}},
      AreaCase{"sharp: low and wide", Scaling::Sharp, 700, 300, {216, 50, 267, 200}},
      AreaCase{"sharp: narrow and tall", Scaling::Sharp, 320, 400, {26, 100, 267, 200}},
      AreaCase{"sharp: below one row a row", Scaling::Sharp, 250, 190, {0, 1, 250, 187}},
      AreaCase{"integer: one across, two down", Scaling::Integer, 640, 480, {0, 40, 640, 400}},
      AreaCase{"integer: two across, five down", Scaling::Integer, 1300, 1000, {10, 0, 1280, 1000}},
      AreaCase{"integer: three across is too tall", Scaling::Integer, 1920, 1080, {320, 40, 1280, 1000}},
      AreaCase{"integer: 4:3 exactly", Scaling::Integer, 3200, 2400, {0, 0, 3200, 2400}},
      AreaCase{"integer: three across, three down where four do not fit", Scaling::Integer, 1000, 700, {20, 50, 960, 600}},
      AreaCase{"integer: three across, four down", Scaling::Integer, 1000, 800, {20, 0, 960, 800}},
      AreaCase{"integer: four across, four down", Scaling::Integer, 1280, 999, {0, 99, 1280, 800}},
      AreaCase{"integer: five across, six down", Scaling::Integer, 1600, 1200, {0, 0, 1600, 1200}},
      AreaCase{"integer: below two across", Scaling::Integer, 600, 500, {0, 25, 600, 450}},
      AreaCase{"smooth: a wide full screen", Scaling::Smooth, 1920, 1080, {240, 0, 1440, 1080}},
      AreaCase{"smooth: low and wide", Scaling::Smooth, 700, 300, {150, 0, 400, 300}},
      AreaCase{"smooth: narrow and tall", Scaling::Smooth, 320, 400, {0, 80, 320, 240}},
  };
  for (const AreaCase& c : cases) {
    const PictureArea area = pictureArea(c.outputWidth, c.outputHeight, c.scaling);
    EXPECT_EQ(area.x, c.expected.x) << c.what;
    EXPECT_EQ(area.y, c.expected.y) << c.what;
    EXPECT_EQ(area.width, c.expected.width) << c.what;
    EXPECT_EQ(area.height, c.expected.height) << c.what;
  }
}

TEST(MonitorView, DrawsAgainOnlyWhatChanged) {
  Machine m;
  setScreenMode(m, 1);
  MonitorView view;
  EXPECT_TRUE(monitorChanged(view, m)) << "nothing shown yet";
  Picture shown = drawMonitor(view, m);
  EXPECT_EQ(shown.width, monitorWidth);
  EXPECT_EQ(shown.height, monitorHeight);
  EXPECT_FALSE(monitorChanged(view, m));
  setPixel(m, 10, 10, 2);
  EXPECT_TRUE(monitorChanged(view, m)) << "a pixel drawn";
  shown = drawMonitor(view, m);
  EXPECT_NE(shown.pixels[10 * monitorWidth + 20], shown.pixels[0]) << "each 320-mode pixel two wide";
  EXPECT_EQ(shown.pixels[10 * monitorWidth + 21], shown.pixels[10 * monitorWidth + 20]);
  showNotice(view, "Saved merigraf-0001.png");
  EXPECT_TRUE(monitorChanged(view, m)) << "a notice shown";
  shown = drawMonitor(view, m);
  EXPECT_FALSE(monitorChanged(view, m));
  view.stale = true;
  EXPECT_TRUE(monitorChanged(view, m)) << "the shown picture lost";
}

// While a line is typed the cursor blinks: lit in the first half period, out in the second.
TEST(MonitorView, TheTextCursorBlinksWhileALineIsTyped) {
  Machine m;
  setScreenMode(m, 2);
  m.console.lineInput = true;
  locateText(m, 3, 5);
  MonitorView view;
  const auto underline = [](const Picture& p) { return p.pixels[(2 * 8 + 7) * monitorWidth + 4 * 8]; };
  EXPECT_NE(underline(drawMonitor(view, m)), 0u);
  view.opened -= blinkHalfPeriod;
  EXPECT_TRUE(monitorChanged(view, m));
  EXPECT_EQ(underline(drawMonitor(view, m)), 0u);
  EXPECT_GT(nextBlinkEdge(view), MonitorClock::now());
  EXPECT_LE(nextBlinkEdge(view), MonitorClock::now() + blinkHalfPeriod);
}

}  // namespace
