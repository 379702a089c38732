// The screen print. The direct print reads video memory itself: each byte column of the screen
// is sent as two passes of four bit columns, the right half first, running along the printed line
// from pixel row 0 to row 199 with every row sent R times, so the paper holds the screen turned a
// quarter turn anticlockwise.
#include "printing/screen_print.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/platform_error.h"
#include "session/cursor_image.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

constexpr int16_t directPrinter = 1;
constexpr std::string_view passEnd = "\x03\n";
constexpr int halfRows = 100;  // the even and the odd pixel rows of a byte column, each

void restoreBottomRow(Program& p) { putBlock(p.machine, 0, 192, p.state.rowBlock, PutMode::Pset); }

// The typed title is centred on row 25 and becomes the picture's bottom text row for good.
void askTitle(Program& p) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  putBlock(m, 0, 192, s.rowBlock, PutMode::Xor);
  clearBottomRow(p);
  locateText(m, 25, 1);
  s.titleText = readWholeLine(m, "", false, true);
  clearBottomRow(p);
  const auto length = static_cast<float>(s.titleText.size());
  locateText(m, 25, cint((40 * s.screenMode - length) * 0.5f));
  printText(m, s.titleText);
  saveBottomRow(p);
  s.titleText.clear();
}

// The user prints the screen with the platform's key meanwhile; only Enter ends the wait.
[[noreturn]] void waitForPrintScreenKey(Program& p) {
  Machine& m = p.machine;
  locateText(m, 25, 1);
  printText(m, "Hit <space> then <PrtSc>");
  waitKey(m);
  restoreBottomRow(p);
  for (;;) {
    const std::string key = pollKey(m);
    if (!key.empty() && key[0] == '\r') break;
    if (key.empty()) idleWait(m);
  }
  clearBottomRow(p);
  resumeAt(ResumePoint::redrawCursor);
}

std::string repeated(uint8_t byte, int16_t times) {
  return times > 0 ? std::string(times, static_cast<char>(byte)) : std::string();
}

// A data byte: bit 7 set and the four screen bits of a half byte, the leftmost in bit 3.
uint8_t dataByte(int halfByte) { return static_cast<uint8_t>(halfByte + 128); }

struct HalfColumns {
  std::array<int16_t, halfRows> even{}, odd{};
};

// The right half of byte column c goes out at once; its left half is kept for the second pass.
std::string rightHalfPass(const Machine& m, int c, int16_t repeat, HalfColumns& left) {
  std::string pass;
  for (int i = 0; i < halfRows; ++i) {
    const uint8_t e = m.display.memory[80 * i + c];
    const uint8_t o = m.display.memory[8192 + 80 * i + c];
    left.even[i] = dataByte(e / 16);
    left.odd[i] = dataByte(o / 16);
    pass += repeated(dataByte(e % 16), repeat) + repeated(dataByte(o % 16), repeat);
  }
  return pass + std::string(passEnd);
}

std::string leftHalfPass(const HalfColumns& left, int16_t repeat) {
  std::string pass;
  for (int i = 0; i < halfRows; ++i)
    pass += repeated(static_cast<uint8_t>(left.even[i]), repeat) +
            repeated(static_cast<uint8_t>(left.odd[i]), repeat);
  return pass + std::string(passEnd);
}

// The width byte is checked before anything is sent, so a refused print leaves no partial job.
std::string dotHeader(int16_t width) {
  if (width < 0 || width > 255) raiseError(ErrorNumber::illegalFunctionCall);
  return std::string("\x1b%C060\x1b%9") + static_cast<char>(width) + "\x03" + std::string(passEnd);
}

void sendDotPicture(Program& p) {
  Machine& m = p.machine;
  const int16_t repeat = cint(p.state.screenPrintLength);
  const std::string header = dotHeader(p.state.screenPrintWidth);
  openFile(m, "LPT1:", FileMode::Output);
  printToChannel(m, header);
  HalfColumns left;
  for (int c = 79; c >= 0; --c) {
    printToChannel(m, rightHalfPass(m, c, repeat, left));
    printToChannel(m, leftHalfPass(left, repeat));
  }
  printToChannel(m, "\x03\x02\x0c");
  endPrintStatement(m);
}

// Whatever ends the print, the printer is closed and the cursor comes back.
[[noreturn]] void directDotPrint(Program& p) {
  Machine& m = p.machine;
  locateText(m, 25, 1);
  printText(m, "Hit any key to print to Oki-92");
  waitKey(m);
  clearBottomRow(p);
  restoreBottomRow(p);
  try {
    sendDotPicture(p);
  } catch (const PlatformError&) {
    closeAll(m);
    showCursor(p);
    throw;
  }
  closeAll(m);
  resumeAt(ResumePoint::redrawCursor);
}

}  // namespace

void screenPrint(Program& p) {
  SessionState& s = p.state;
  Machine& m = p.machine;
  clearPromptArea(p);
  printText(m, "Print screen(y/n/o)?");
  const std::string answer = waitKey(m);
  if (answer == "o") s.printerNumber = directPrinter;
  if (answer == "n") resumeAt(ResumePoint::showCursorMode);
  restoreBottomRow(p);
  locateText(m, 25, 1);
  printText(m, "OK?");
  if (waitKey(m) != "y") askTitle(p);
  hideCursor(p);
  if (s.printerNumber == directPrinter) directDotPrint(p);
  waitForPrintScreenKey(p);
}
