// The page front end, the browser build's window: the monitor on a canvas of the page, the
// browser's keyboard as the PC keyboard through the one key table, a click or a tap on the picture
// and the wheel as in the window, the beep through Web Audio, F11 full screen and F12 the square
// picture, downloaded. The page around the canvas (web/page.js)
// calls the functions below and keeps the home folder in the browser's storage.
//
// The program runs on the page's one thread. Its wait for a key gives the browser its turn: the
// wait is unwound to the browser's event loop (Asyncify) and taken up again when a key arrives
// or the blink is due, so a waiting program costs nothing, and a key is on the canvas before the
// browser draws the page again.
#include <emscripten.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/click_keys.h"
#include "frontend/convert.h"
#include "frontend/key_script.h"
#include "frontend/monitor_view.h"
#include "frontend/pc_keys.h"
#include "frontend/sdl_window.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/platform_error.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Page {
  Machine* machine = nullptr;
  Scaling scaling = Scaling::Sharp;
  MonitorView view;
  PictureArea area;  // where the canvas stands in the picture's room, in device pixels
  CursorReader cursor;
  ClickKeys click;
  std::vector<uint8_t> rgba = std::vector<uint8_t>(monitorWidth * monitorHeight * 4);
  std::deque<std::string> keys;
  Clock::time_point lastYield;
  bool closing = false;  // the tab is being closed or left

  ~Page();
};

// The one page of the tab, which the browser's calls below reach while it lives; the machine it
// shows lives in main as ever.
Page* thePage = nullptr;

Page::~Page() {
  if (thePage == this) thePage = nullptr;
}

// --- what the page script does for the front end ---

// Sleeps for up to `milliseconds`, giving the browser its turn; a key or the closing page wakes
// it early.
EM_JS(void, pageWait, (int milliseconds), {
  Asyncify.handleSleep(function(wakeUp) { Module.page.sleep(milliseconds, wakeUp); });
});

EM_JS(void, pageShowPicture, (const uint8_t* rgba, int width, int height), {
  Module.page.showPicture(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, pagePlaceCanvas, (int x, int y, int width, int height, int smooth), {
  Module.page.placeCanvas(x, y, width, height, smooth != 0);
});

EM_JS(void, pageBeep, (int frequency, int milliseconds), { Module.page.beep(frequency, milliseconds); });

EM_JS(void, pageToggleFullScreen, (), { Module.page.toggleFullScreen(); });

EM_JS(void, pageDownload, (const char* path), { Module.page.download(UTF8ToString(path)); });

EM_JS(void, pageJobPrinted, (const char* job), { Module.page.jobPrinted(UTF8ToString(job)); });

// --- the picture ---

void showPicture(Page& page, const Machine& m) {
  if (!monitorChanged(page.view, m)) return;
  const Picture picture = drawMonitor(page.view, m);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    page.rgba[i * 4] = static_cast<uint8_t>(picture.pixels[i] >> 16);
    page.rgba[i * 4 + 1] = static_cast<uint8_t>(picture.pixels[i] >> 8);
    page.rgba[i * 4 + 2] = static_cast<uint8_t>(picture.pixels[i]);
    page.rgba[i * 4 + 3] = 255;
  }
  pageShowPicture(page.rgba.data(), monitorWidth, monitorHeight);
}

void savePicture(Page& page, const Machine& m) {
  try {
    const std::filesystem::path path = saveScreenPicture(m, m.disk.home);
    showNotice(page.view, "Saved " + path.filename().string());
    pageDownload(path.c_str());
  } catch (const std::runtime_error& error) {
    showNotice(page.view, "Not saved: see the browser's console");
    emscripten_log(EM_LOG_ERROR, "merigraf: %s", error.what());
  }
}

// --- keys ---

void queueKey(Page& page, std::string key) {
  if (page.keys.size() < typeAheadKeys) page.keys.push_back(std::move(key));
}

// A closed tab ends the program as a closed window does: the accepted drawing is kept.
void stopIfClosing(const Page& page) {
  if (page.closing) throw WindowClosed{};
}

// A click's keys go before the keys typed after it, each chosen when the program takes it.
std::optional<std::string> takeKey(Page& page, const Machine& m) {
  stopIfClosing(page);
  // A long operation polls the keyboard; the page shows its progress and stays alive.
  if (Clock::now() - page.lastYield >= busyFrameInterval) {
    showPicture(page, m);
    page.lastYield = Clock::now();
    pageWait(0);
    stopIfClosing(page);
  }
  if (page.click.active && page.cursor)
    if (auto key = nextClickKey(page.click, m, page.cursor())) return key;
  if (page.keys.empty()) return std::nullopt;
  std::string key = std::move(page.keys.front());
  page.keys.pop_front();
  return key;
}

void idleWait(Page& page, const Machine& m) {
  stopIfClosing(page);
  showPicture(page, m);
  const Clock::time_point edge = nextBlinkEdge(page.view);
  while (page.keys.empty() && !page.click.active && !page.closing) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(edge - Clock::now());
    if (left.count() <= 0) break;
    pageWait(static_cast<int>(left.count()));
    page.lastYield = Clock::now();
  }
  stopIfClosing(page);
  showPicture(page, m);
}

HostModifiers modifiersOf(int bits) {
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
}

// A dropped picture gets the DOS name of its own name's first letters and digits.
std::string dosNameOf(std::string_view pictureName) {
  std::string name;
  for (const char c : pictureName.substr(0, pictureName.rfind('.')))
    if (name.size() < 8 && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      name += c;
  return name.empty() ? "picture" : name;
}

}  // namespace

void attachWindow(Machine& m, const WindowOptions& options, std::chrono::steady_clock::time_point,
                  CursorReader cursor) {
  auto page = std::make_shared<Page>();
  page->machine = &m;
  page->cursor = std::move(cursor);
  page->scaling = options.scaling;
  page->lastYield = Clock::now();
  thePage = page.get();
  m.frontEnd.takeKey = [page](Machine& machine) { return takeKey(*page, machine); };
  m.frontEnd.idleWait = [page](Machine& machine) { idleWait(*page, machine); };
  m.frontEnd.beep = [](Machine&) {
    pageBeep(beepFrequency, static_cast<int>(std::chrono::milliseconds(beepLength).count()));
  };
  // The paper printer renders the sheets first; then the page shows them.
  m.frontEnd.printerJobClosed = [rendered = m.frontEnd.printerJobClosed](Machine& machine,
                                                                       const std::filesystem::path& job) {
    if (rendered) rendered(machine, job);
    pageJobPrinted(job.c_str());
  };
}

// The calls of the page script. None of them runs in the middle of a step of the program: the page
// gets its turn only while the program waits for a key, or polls for one in a long operation.
extern "C" {

// A key pressed in the page, KeyboardEvent.code and .key with the modifier bits 1 Shift, 2 Ctrl,
// 4 the left Alt, 8 AltGr, 16 Num Lock. True when the page takes the key, so that the browser
// does nothing more with it.
EMSCRIPTEN_KEEPALIVE int merigraf_key(const char* code, const char* key, int modifiers) {
  if (!thePage) return 0;
  Page& page = *thePage;
  const std::string_view pressed = code;
  const HostModifiers held = modifiersOf(modifiers);
  if (pressed == "F11" || ((pressed == "Enter" || pressed == "NumpadEnter") && held.leftAlt)) {
    pageToggleFullScreen();
    return 1;
  }
  // Shift+F12 is the print-screen key, as in the window.
  if (pressed == "F12" && !held.shift) {
    savePicture(page, *page.machine);
    showPicture(page, *page.machine);
    return 1;
  }
  std::string pc = pcKeyOfBrowserPress(code, key, held);
  if (pc.empty()) return 0;
  queueKey(page, std::move(pc));
  return 1;
}

// Text that a tablet's screen keyboard typed, in UTF-8: one key a character of the PC's.
EMSCRIPTEN_KEEPALIVE void merigraf_text(const char* utf8) {
  if (!thePage) return;
  for (const char character : pcCharactersOfText(utf8)) queueKey(*thePage, std::string(1, character));
}

// A key of the page's buttons, by its key script name ("F1", "Esc", "Shift-Tab", "PgUp").
EMSCRIPTEN_KEEPALIVE void merigraf_button(const char* name) {
  if (!thePage) return;
  if (std::string key = namedKey(name); !key.empty()) queueKey(*thePage, std::move(key));
}

// The room the picture has, in device pixels: where the canvas goes and how large it is.
EMSCRIPTEN_KEEPALIVE void merigraf_resize(int width, int height) {
  if (!thePage) return;
  const PictureArea area = pictureArea(width, height, thePage->scaling);
  thePage->area = area;
  pagePlaceCanvas(area.x, area.y, area.width, area.height, thePage->scaling == Scaling::Smooth);
}

// A click or a tap at a point of the picture's room, in device pixels: the cursor goes there as
// a click takes it in the window.
EMSCRIPTEN_KEEPALIVE void merigraf_click(int x, int y) {
  if (!thePage) return;
  const PictureArea& area = thePage->area;
  const Machine& m = *thePage->machine;
  if (const auto pixel = pixelUnder(x, y, area.x, area.y, area.width, area.height, screenWidth(m.display)))
    startClick(thePage->click, m, *pixel);
}

// A notch of the mouse wheel, away from the user or towards.
EMSCRIPTEN_KEEPALIVE void merigraf_wheel(int awayFromUser) {
  if (thePage) queueKey(*thePage, wheelKey(awayFromUser != 0));
}

EMSCRIPTEN_KEEPALIVE void merigraf_close() {
  if (thePage) thePage->closing = true;
}

// The host path of a DOS file name on a drive, for the files panel's upload; "" for a name that
// is no DOS name, with the platform's message in `message`.
EMSCRIPTEN_KEEPALIVE const char* merigraf_file_path(const char* name) {
  static std::string path;
  if (!thePage) return "";
  try {
    path = resolveFileName(*thePage->machine, name, true).string();
  } catch (const PlatformError&) {
    path.clear();
  }
  return path.c_str();
}

// The screen file a dropped picture becomes: drive B:, the picture's own name as a DOS name.
EMSCRIPTEN_KEEPALIVE const char* merigraf_screen_path(const char* pictureName) {
  static std::string path;
  if (!thePage) return "";
  path = resolveFileName(*thePage->machine, "B:" + dosNameOf(pictureName) + ".scn", true).string();
  return path.c_str();
}

// A picture dropped on the page, at `path`: the converter makes it a screen of the current mode
// on drive B:, and when the program waits for a command it is asked to open it (F10 o), so that
// the drawing is replaced only once the user says so. False when the converter refused the
// picture; it says why on the console.
EMSCRIPTEN_KEEPALIVE int merigraf_drop_picture(const char* path, const char* pictureName) {
  if (!thePage) return 0;
  Page& page = *thePage;
  const std::string mode = page.machine->display.mode == 2 ? "2" : "1";
  std::vector<std::string> arguments{path, merigraf_screen_path(pictureName), "--mode", mode};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  if (runConvert(static_cast<int>(argv.size()), argv.data()) != 0) return 0;
  if (allTrapsOn(*page.machine)) {
    queueKey(page, namedKey("F10"));
    queueKey(page, "o");
    for (const char c : dosNameOf(pictureName)) queueKey(page, std::string(1, c));
    queueKey(page, namedKey("Enter"));
  }
  return 1;
}

}  // extern "C"
