// The monitor as the front ends show it. The blinking cursor and the notice are drawn over the
// picture only; video memory keeps what the program put there.
#include "frontend/monitor_view.h"

#include <algorithm>
#include <cstdio>

#include "platform/display.h"
#include "platform/machine.h"

namespace {

// The text cursor is an underline: the two bottom pixel rows of its cell.
constexpr int cursorFirstRow = 6;
constexpr int cellHeight = 8;
// "Saved FILE" stands on the status row this long after F12.
constexpr auto noticeTime = std::chrono::seconds(2);

bool cursorLit(const MonitorView& view, const Machine& m) {
  if (!m.console.lineInput || !m.display.textCursorShown) return false;
  return (MonitorClock::now() - view.opened) / blinkHalfPeriod % 2 == 0;
}

bool noticeShown(const MonitorView& view) {
  return !view.notice.empty() && MonitorClock::now() < view.noticeEnds;
}

ShownPicture wantedPicture(const MonitorView& view, const Machine& m) {
  return {m.display.changes, cursorLit(view, m), noticeShown(view), m.display.textRow, m.display.textColumn};
}

void drawTextCursor(Picture& picture, const Machine& m) {
  const Display& display = m.display;
  const int columns = textColumns(display);
  if (display.textRow < 1 || display.textRow > textRows || display.textColumn < 1 ||
      display.textColumn > columns)
    return;
  const int cellWidth = monitorWidth / columns;
  const uint32_t colour = textColourOnMonitor(display);
  for (int y = (display.textRow - 1) * cellHeight + cursorFirstRow; y < display.textRow * cellHeight; ++y)
    for (int x = (display.textColumn - 1) * cellWidth; x < display.textColumn * cellWidth; ++x)
      picture.pixels[y * monitorWidth + x] = colour;
}

void drawNotice(Picture& picture, const Machine& m, const std::string& notice) {
  const int columns = textColumns(m.display);
  const int cellWidth = monitorWidth / columns;
  const int top = (textRows - 1) * cellHeight;
  const uint32_t colour = textColourOnMonitor(m.display);
  std::fill(picture.pixels.begin() + top * monitorWidth, picture.pixels.end(), 0);
  for (int column = 0; column < columns && column < static_cast<int>(notice.size()); ++column)
    drawCharacter(picture, column * cellWidth, top, cellWidth, static_cast<uint8_t>(notice[column]), colour);
}

std::filesystem::path freePictureName(const std::filesystem::path& folder) {
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "merigraf-%04d.png", n);
    if (!std::filesystem::exists(folder / name)) return folder / name;
  }
}

PictureArea centred(int outputWidth, int outputHeight, int width, int height) {
  return {(outputWidth - width) / 2, (outputHeight - height) / 2, width, height};
}

PictureArea largestFourToThree(int outputWidth, int outputHeight) {
  const int width = std::min(outputWidth, outputHeight * 4 / 3);
  return centred(outputWidth, outputHeight, width, width * 3 / 4);
}

// Each pixel row `rows` output rows tall, the width 4:3 of the height, rounded to the nearest.
int fourToThreeWidth(int height) { return (height * 4 + 1) / 3; }

PictureArea evenRows(int outputWidth, int outputHeight) {
  int rows = outputHeight / monitorHeight;
  while (rows > 0 && fourToThreeWidth(rows * monitorHeight) > outputWidth) --rows;
  if (rows == 0) return largestFourToThree(outputWidth, outputHeight);
  const int height = rows * monitorHeight;
  return centred(outputWidth, outputHeight, fourToThreeWidth(height), height);
}

// `across` output pixels to a pixel of the 320-pixel screen and, down, the whole number nearest to
// 1.2 times as many (4:3), or the one below it where that is too tall: the largest that fits of
// 640 x 400, 960 x 600 or 800, 1280 x 800 or 1000, ... 1600 x 1200 and 3200 x 2400 are 4:3 exactly.
// Two across is the least, one output pixel to each pixel of the 640-pixel screen.
PictureArea wholeFactors(int outputWidth, int outputHeight) {
  constexpr int screenPixels = monitorWidth / 2;
  for (int across = outputWidth / screenPixels; across >= 2; --across)
    for (const int down : {(across * 12 + 5) / 10, across * 12 / 10})
      if (down * monitorHeight <= outputHeight)
        return centred(outputWidth, outputHeight, across * screenPixels, down * monitorHeight);
  return largestFourToThree(outputWidth, outputHeight);
}

}  // namespace

PictureArea pictureArea(int outputWidth, int outputHeight, Scaling scaling) {
  switch (scaling) {
    case Scaling::Integer: return wholeFactors(outputWidth, outputHeight);
    case Scaling::Smooth: return largestFourToThree(outputWidth, outputHeight);
    case Scaling::Sharp: break;
  }
  return evenRows(outputWidth, outputHeight);
}

bool monitorChanged(const MonitorView& view, const Machine& m) {
  return view.stale || !(wantedPicture(view, m) == view.shown);
}

Picture drawMonitor(MonitorView& view, const Machine& m) {
  const ShownPicture wanted = wantedPicture(view, m);
  Picture picture = renderMonitor(m);
  if (wanted.cursorLit) drawTextCursor(picture, m);
  if (wanted.notice) drawNotice(picture, m, view.notice);
  view.shown = wanted;
  view.stale = false;
  return picture;
}

MonitorClock::time_point nextBlinkEdge(const MonitorView& view) {
  return view.opened + ((MonitorClock::now() - view.opened) / blinkHalfPeriod + 1) * blinkHalfPeriod;
}

void showNotice(MonitorView& view, std::string notice) {
  view.notice = std::move(notice);
  view.noticeEnds = MonitorClock::now() + noticeTime;
}

std::filesystem::path saveScreenPicture(const Machine& m, const std::filesystem::path& folder) {
  const std::filesystem::path path = freePictureName(folder);
  writePng(path, squarePicture(renderScreen(m)));
  return path;
}
