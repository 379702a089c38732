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
  if (press.sym == SDLK_F12) return savePicture(w, m);
  std::string key = pcKeyOfPress(hostKeyOf(press), hostModifiersOf(press.mod));
  w.pressGaveKey = !key.empty();
  if (w.pressGaveKey) queueKey(w, std::move(key));
}

void handleText(Window& w, const char* text) {
  if (w.pressGaveKey) return;
  for (const char character : pcCharactersOfText(text)) queueKey(w, std::string(1, character));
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

std::optional<std::string> takeKey(Window& w, const Machine& m) {
  handleWaitingEvents(w, m);
  if (Clock::now() - w.lastPresent >= busyFrameInterval) showPicture(w, m);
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
  while (w.keys.empty()) {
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

// The first window fills a good part of the screen and is just the size of the picture in it.
PictureArea firstWindowSize(const WindowOptions& options) {
  if (options.width > 0) return {0, 0, options.width, options.height};
  SDL_Rect usable{0, 0, 800, 600};
  SDL_GetDisplayUsableBounds(0, &usable);
  const PictureArea area = pictureArea(usable.w * 9 / 10, usable.h * 9 / 10, options.scaling);
  return {0, 0, std::max(area.width, minimumWindowWidth), std::max(area.height, minimumWindowHeight)};
}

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
  const PictureArea size = firstWindowSize(options);
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                       (options.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  w.window = SDL_CreateWindow("MERIGRAF", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                              size.height, flags);
  if (!w.window) failWith("cannot open the window");
  SDL_SetWindowMinimumSize(w.window, minimumWindowWidth, minimumWindowHeight);
  w.renderer = SDL_CreateRenderer(w.window, -1, 0);
  if (!w.renderer) failWith("cannot draw in the window");
  remakeTexture(w);
  // The program knows no mouse; ignoring it keeps a moving pointer from waking the idle wait.
  for (const Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL})
    SDL_EventState(type, SDL_IGNORE);
  SDL_StartTextInput();
}

}  // namespace

void attachWindow(Machine& m, const WindowOptions& options, std::chrono::steady_clock::time_point started) {
  auto w = std::make_shared<Window>();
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
