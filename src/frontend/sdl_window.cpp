// The window. The picture is the monitor's 640 x 200, turned into a texture only when the
// display changed (or the text cursor blinked) and shown at 4:3. Keys come from SDL's key and
// text events into a short type-ahead queue, as on the PC; the idle wait sleeps in SDL's event
// wait until a key arrives or the next blink is due, so a program waiting for a key costs next to
// nothing. The tone is a square wave queued on a sound device that is open only while it plays.
#include "frontend/sdl_window.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/click_keys.h"
#include "frontend/monitor_view.h"
#include "frontend/pc_keys.h"
#include "frontend/sdl_keys.h"
#include "frontend/screen_picture.h"
#include "frontend/window_size.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/machine.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int toneSampleRate = 44100;
constexpr int toneSamples = static_cast<int>(toneSampleRate * beepLength.count() / 1000);
constexpr int16_t toneAmplitude = 6000;
// The device is closed this long after the last tone was queued, when it has surely played out.
constexpr auto toneLinger = std::chrono::milliseconds(400);

std::vector<int16_t> squareWave() {
  std::vector<int16_t> samples(toneSamples);
  for (int i = 0; i < toneSamples; ++i)
    samples[i] = (i * 2 * beepFrequency / toneSampleRate) % 2 == 0 ? toneAmplitude : -toneAmplitude;
  return samples;
}

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  std::filesystem::path home;  // where F12 pictures go
  Scaling scaling = Scaling::Sharp;
  Clock::time_point started, lastPresent;
  bool reportFirstFrame = false;
  bool framePresented = false;

  MonitorView view;       // what the texture holds
  bool frameDue = true;   // the window needs drawing again (exposed, resized)

  std::deque<std::string> keys;
  bool pressGaveKey = false;  // the last press was taken as a key: the text it types is not
  CursorReader cursor;        // the program's cursor, which a click takes to the pixel clicked
  ClickKeys click;

  std::vector<int16_t> tone = squareWave();
  SDL_AudioDeviceID speaker = 0;  // open only while a tone plays
  Clock::time_point toneEnds;

  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  ~Window();
};

Window::~Window() {
  if (speaker) SDL_CloseAudioDevice(speaker);
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_Quit();
}

[[noreturn]] void failWith(const std::string& what) {
  throw WindowError(what + ": " + SDL_GetError());
}

// --- the picture ---

void uploadPicture(Window& w, const Machine& m) {
  const Picture picture = drawMonitor(w.view, m);
  SDL_UpdateTexture(w.texture, nullptr, picture.pixels.data(), monitorWidth * sizeof(uint32_t));
}

void reportFirstFrame(Window& w) {
  if (w.framePresented) return;
  w.framePresented = true;
  if (!w.reportFirstFrame) return;
  const std::chrono::duration<double, std::milli> elapsed = Clock::now() - w.started;
  std::fprintf(stderr, "merigraf: first picture shown after %.1f ms\n", elapsed.count());
}

// The picture is laid out for the window as it is, not as SDL believes it to be.
void realOutputSize(const Window& w, int& width, int& height) {
  SDL_GetRendererOutputSize(w.renderer, &width, &height);
  int realWidth = 0, realHeight = 0;
  if (!realWindowSize(w.window, realWidth, realHeight)) return;
  width = std::min(width, realWidth);
  height = std::min(height, realHeight);
}

void presentFrame(Window& w) {
  int width = 0, height = 0;
  realOutputSize(w, width, height);
  const PictureArea area = pictureArea(width, height, w.scaling);
  const SDL_Rect target{area.x, area.y, area.width, area.height};
  SDL_SetRenderDrawColor(w.renderer, 0, 0, 0, 255);
  SDL_RenderClear(w.renderer);
  SDL_RenderCopy(w.renderer, w.texture, nullptr, &target);
  SDL_RenderPresent(w.renderer);
  w.frameDue = false;
  w.lastPresent = Clock::now();
  reportFirstFrame(w);
}

// Draws the window again if the picture changed or the window asked for it.
void showPicture(Window& w, const Machine& m) {
  if (monitorChanged(w.view, m)) {
    uploadPicture(w, m);
    w.frameDue = true;
  }
  if (w.frameDue) presentFrame(w);
}

// --- the window's own keys ---

void toggleFullScreen(Window& w) {
  const bool full = SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(w.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  w.frameDue = true;
}

// The picture as the user sees it, at 4:3 in square pixels; the screen and its memory stay as
// they are, the window only says for a moment where the picture went.
void savePicture(Window& w, const Machine& m) {
  try {
    const std::filesystem::path path = saveScreenPicture(m, w.home);
    showNotice(w.view, "Saved " + path.filename().string());
    std::cout << "Saved " << path.string() << std::endl;
  } catch (const std::runtime_error& error) {
    showNotice(w.view, "Not saved: see the terminal");
    std::cerr << "merigraf: " << error.what() << "\n";
  }
}

// --- keys ---

void queueKey(Window& w, std::string key) {
  if (w.keys.size() < typeAheadKeys) w.keys.push_back(std::move(key));
}

void handlePress(Window& w, const Machine& m, const SDL_Keysym& press) {
  w.pressGaveKey = true;
  // Alt is the left Alt key here as for the program's keys; the right one is the layout's AltGr.
  const bool altEnter = (press.sym == SDLK_RETURN || press.sym == SDLK_KP_ENTER) && (press.mod & KMOD_LALT);
  if (press.sym == SDLK_F11 || altEnter) return toggleFullScreen(w);
  // Shift+F12 is the print-screen key, which the desktops keep PrtSc for themselves.
  if (press.sym == SDLK_F12 && !(press.mod & KMOD_SHIFT)) return savePicture(w, m);
  std::string key = pcKeyOfPress(hostKeyOf(press), hostModifiersOf(press.mod));
  w.pressGaveKey = !key.empty();
  if (w.pressGaveKey) queueKey(w, std::move(key));
}

void handleText(Window& w, const char* text) {
  if (w.pressGaveKey) return;
  for (const char character : pcCharactersOfText(text)) queueKey(w, std::string(1, character));
}

// --- the mouse ---

// The pointer is in the window's own units, which a high-resolution screen makes fewer than the
// picture's pixels.
void clickAt(Window& w, const Machine& m, int pointX, int pointY) {
  int windowWidth = 0, windowHeight = 0, outputWidth = 0, outputHeight = 0;
  SDL_GetWindowSize(w.window, &windowWidth, &windowHeight);
  SDL_GetRendererOutputSize(w.renderer, &outputWidth, &outputHeight);
  if (windowWidth <= 0 || windowHeight <= 0) return;
  int width = 0, height = 0;
  realOutputSize(w, width, height);
  const PictureArea area = pictureArea(width, height, w.scaling);
  if (const auto pixel = pixelUnder(pointX * outputWidth / windowWidth, pointY * outputHeight / windowHeight,
                                    area.x, area.y, area.width, area.height, screenWidth(m.display)))
    startClick(w.click, m, *pixel);
}

void turnWheel(Window& w, const SDL_MouseWheelEvent& wheel) {
  const int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  for (int n = 0; n < std::abs(notches); ++n) queueKey(w, wheelKey(notches > 0));
}

void handleWindowEvent(Window& w, const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: w.frameDue = true; break;
    default: break;
  }
}

// A lost device takes its textures with it; the picture texture is made again.
void remakeTexture(Window& w) {
  if (w.texture) SDL_DestroyTexture(w.texture);
  w.texture = SDL_CreateTexture(w.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                monitorWidth, monitorHeight);
  if (!w.texture) failWith("cannot make the picture");
  SDL_SetTextureScaleMode(w.texture, w.scaling == Scaling::Smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  w.view.stale = true;
}

void handleEvent(Window& w, const Machine& m, const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: throw WindowClosed{};
    case SDL_KEYDOWN: handlePress(w, m, event.key.keysym); break;
    case SDL_TEXTINPUT: handleText(w, event.text.text); break;
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.button == SDL_BUTTON_LEFT) clickAt(w, m, event.button.x, event.button.y);
      break;
    case SDL_MOUSEWHEEL: turnWheel(w, event.wheel); break;
    case SDL_WINDOWEVENT: handleWindowEvent(w, event.window); break;
    case SDL_RENDER_TARGETS_RESET: w.view.stale = true; break;
    case SDL_RENDER_DEVICE_RESET: remakeTexture(w); break;
    default: break;
  }
}

void handleWaitingEvents(Window& w, const Machine& m) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) handleEvent(w, m, event);
}

// --- the tone ---

// A machine without sound makes the sound libraries complain on standard error; the beep is then
// silent, which is no error, so their complaints are not let through.
struct QuietStandardError {
  int saved = dup(STDERR_FILENO);
  QuietStandardError() {
    const int nothing = open("/dev/null", O_WRONLY);
    if (nothing >= 0) {
      dup2(nothing, STDERR_FILENO);
      close(nothing);
    }
  }
  ~QuietStandardError() {
    if (saved < 0) return;
    dup2(saved, STDERR_FILENO);
    close(saved);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;
};

// Sound is started for a tone and stopped after it: an open sound system keeps threads awake
// (feeding silence, watching for devices), and a slow one never delays the window's start.
bool openSpeaker(Window& w) {
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = toneSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  w.speaker = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (w.speaker) return true;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

void closeSpeaker(Window& w) {
  SDL_CloseAudioDevice(w.speaker);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  w.speaker = 0;
}

void playTone(Window& w) {
  if (!w.speaker && !openSpeaker(w)) return;
  SDL_QueueAudio(w.speaker, w.tone.data(), static_cast<Uint32>(w.tone.size() * sizeof(int16_t)));
  SDL_PauseAudioDevice(w.speaker, 0);
  w.toneEnds = Clock::now() + std::chrono::milliseconds(1000 * toneSamples / toneSampleRate) + toneLinger;
}

void closeFinishedTone(Window& w) {
  if (w.speaker && Clock::now() >= w.toneEnds && SDL_GetQueuedAudioSize(w.speaker) == 0)
    closeSpeaker(w);
}

// --- the front end's three calls ---

// A click's keys go before the keys typed after it, each chosen when the program takes it.
std::optional<std::string> takeKey(Window& w, const Machine& m) {
  handleWaitingEvents(w, m);
  if (Clock::now() - w.lastPresent >= busyFrameInterval) showPicture(w, m);
  if (w.click.active && w.cursor)
    if (auto key = nextClickKey(w.click, m, w.cursor())) return key;
  if (w.keys.empty()) return std::nullopt;
  std::string key = std::move(w.keys.front());
  w.keys.pop_front();
  return key;
}

// Sleeps until a key is waiting or the next blink edge is reached; other events (the window
// uncovered, resized) are handled on the way without ending the wait, so the blink keeps time.
void idleWait(Window& w, const Machine& m) {
  handleWaitingEvents(w, m);
  showPicture(w, m);
  closeFinishedTone(w);
  const Clock::time_point edge = nextBlinkEdge(w.view);
  while (w.keys.empty() && !w.click.active) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(edge - Clock::now());
    if (left.count() <= 0) break;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(left.count()))) {
      handleEvent(w, m, event);
      handleWaitingEvents(w, m);
    }
    showPicture(w, m);
  }
}

PictureArea usableDesktop() {
  SDL_Rect usable{0, 0, 800, 600};
  SDL_GetDisplayUsableBounds(0, &usable);
  return {usable.x, usable.y, usable.w, usable.h};
}

// A window manager frames the window, and the frame must be in reach too, title bar and all; the
// frame is known once the window is on the screen.
void fitFrame(Window& w, const WindowOptions& options, const PictureArea& usable) {
  SDL_PumpEvents();
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(w.window, &top, &left, &bottom, &right) != 0) return;
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w.window, &x, &y);
  SDL_GetWindowSize(w.window, &width, &height);
  if (x - left >= usable.x && y - top >= usable.y && x + width + right <= usable.x + usable.width &&
      y + height + bottom <= usable.y + usable.height)
    return;
  const PictureArea inside = firstWindowPlace(
      options, {usable.x + left, usable.y + top, usable.width - left - right, usable.height - top - bottom});
  SDL_SetWindowSize(w.window, inside.width, inside.height);
  SDL_SetWindowPosition(w.window, inside.x, inside.y);
}

// The title is the window's help line: where the program's help is, for a user who presses F1 for
// it and finds the modification menu, and the keys that are the window's own; short enough for
// the first window's title bar, and plain ASCII, which every window manager shows as it is.
constexpr const char* windowTitle =
    "MERIGRAF - h in a menu: its help - Shift+F12: print screen - F12: picture - F11: full screen";

// Without a display SDL falls back to drawing nowhere, and a program that nobody sees would wait
// for keys for ever; only a user who asks for such a driver gets it.
void requireDisplay() {
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER"))
    throw WindowError("no display to open the window on (check DISPLAY or WAYLAND_DISPLAY)");
}

// The picture is small and drawn again only when it changed, so the software renderer is fast
// enough, and it opens in a few milliseconds where a graphics-card context takes about a tenth of
// a second. SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in the environment still choose.
void openWindow(Window& w, const WindowOptions& options) {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A drawing program is no game: the screen saver and the desktop's compositor go on working.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  {
    // The display libraries SDL tries on the way (Wayland without XDG_RUNTIME_DIR, say) write
    // their complaints on standard error; what matters comes back through SDL_GetError.
    const QuietStandardError quiet;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) failWith("cannot open the window");
  }
  requireDisplay();
  const PictureArea usable = usableDesktop();
  const PictureArea place = firstWindowPlace(options, usable);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  w.window = SDL_CreateWindow(windowTitle, place.x, place.y, place.width, place.height, flags);
  if (!w.window) failWith("cannot open the window");
  if (!options.fullScreen) fitFrame(w, options, usable);
  SDL_SetWindowMinimumSize(w.window, minimumWindowWidth, minimumWindowHeight);
  w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  if (!w.renderer) failWith("cannot draw in the window");
  remakeTexture(w);
  // Only a click and the wheel mean something; ignoring the rest keeps a moving pointer from
  // waking the idle wait.
  for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONUP}) SDL_EventState(type, SDL_IGNORE);
  SDL_StartTextInput();
}

}  // namespace

PictureArea firstWindowPlace(const WindowOptions& options, const PictureArea& usable) {
  PictureArea place{0, 0, options.width, options.height};
  if (options.width <= 0) {
    const PictureArea area = pictureArea(usable.width * 9 / 10, usable.height * 9 / 10, options.scaling);
    place.width = std::max(area.width, minimumWindowWidth);
    place.height = std::max(area.height, minimumWindowHeight);
  }
  place.width = std::min(place.width, usable.width);
  place.height = std::min(place.height, usable.height);
  place.x = usable.x + (usable.width - place.width) / 2;
  place.y = usable.y + (usable.height - place.height) / 2;
  return place;
}

void attachWindow(Machine& m, const WindowOptions& options, std::chrono::steady_clock::time_point started,
                  CursorReader cursor) {
  auto w = std::make_shared<Window>();
  w->cursor = std::move(cursor);
  w->started = started;
  w->scaling = options.scaling;
  w->reportFirstFrame = std::getenv("MERIGRAF_REPORT_FIRST_FRAME") != nullptr;
  w->home = m.disk.home;
  openWindow(*w, options);
  w->view.opened = Clock::now();
  m.frontEnd.takeKey = [w](Machine& machine) { return takeKey(*w, machine); };
  m.frontEnd.idleWait = [w](Machine& machine) { idleWait(*w, machine); };
  m.frontEnd.beep = [w](Machine&) { playTone(*w); };
}
