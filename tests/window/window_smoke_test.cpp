// The window on a virtual X server: a short session typed with real key events (the scale
// dialogue, cursor moves, F8, a page key, text typed into the drawing) shows the same picture as
// the key script of the same keys, also after F11 asked for a full screen that no window manager
// makes; F12 saves that picture at 4:3; PrtSc and Shift+F12 print the screen; closing the window
// keeps the accepted drawing in the workspace files, and nothing but the saved pictures' names is
// written on the way. A click and the wheel do what the keys they stand for do, and Ctrl-C ends
// with status 130. A turn of very many steps is shown as it is drawn, and the close box ends it.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/screen_picture.h"
#include "frontend/sdl_window.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr auto patience = 10s;  // how long the window may take to show what is expected

// --- files and processes ---

std::string readFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

std::string commandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::array<char, 256> buffer;
    while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
    pclose(pipe);
  }
  return output;
}

// Starts a program with its output in `log`; it inherits the test's open descriptors.
pid_t spawn(const std::vector<std::string>& arguments, const fs::path& log) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (FILE* out = std::fopen(log.c_str(), "w")) {
    dup2(fileno(out), 1);
    dup2(fileno(out), 2);
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

// A program the test started; once it is waited for, its number is no longer the test's to use.
struct Child {
  pid_t pid = -1;
  bool ended = false;
};

int waitForExit(Child& child, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    int status = 0;
    if (waitpid(child.pid, &status, WNOHANG) == child.pid) {
      child.ended = true;
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::this_thread::sleep_for(20ms);
  }
  return -2;
}

// Asks the program to end, and makes it end if it does not.
void stop(Child& child) {
  if (child.pid <= 0 || child.ended) return;
  kill(child.pid, SIGTERM);
  if (waitForExit(child, 2s) != -2) return;
  kill(child.pid, SIGKILL);
  waitpid(child.pid, nullptr, 0);
  child.ended = true;
}

// A virtual X server on a display number of its own choosing, so tests may run side by side.
struct XServer {
  Child process;
  std::string display;

  explicit XServer(const fs::path& log) {
    int ends[2];
    if (pipe(ends) != 0) return;
    process.pid = spawn({"Xvfb", "-displayfd", std::to_string(ends[1]), "-screen", "0", "1024x768x24",
                         "-nolisten", "tcp"},
                        log);
    close(ends[1]);
    pollfd ready{ends[0], POLLIN, 0};
    std::array<char, 16> number{};
    if (poll(&ready, 1, 10000) == 1 && read(ends[0], number.data(), number.size() - 1) > 0)
      display = ":" + std::string(number.data(), std::strcspn(number.data(), "\n"));
    close(ends[0]);
    // The programs that the test starts from here on open their windows on this server, silent.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  ~XServer() { stop(process); }
};

// A window manager on the virtual X server, which frames the windows with a title bar, and which
// is ready once it has told the root window who it is.
struct WindowManager {
  Child process;

  explicit WindowManager(const fs::path& log) {
    process.pid = spawn({"openbox"}, log);
    for (const auto end = std::chrono::steady_clock::now() + patience; std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(50ms))
      if (commandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") != std::string::npos) return;
  }
  ~WindowManager() { stop(process); }
};

struct WindowProgram {
  Child process;
  ~WindowProgram() { stop(process); }
};

// --- pictures ---

// An X window dump (xwd) of a true-colour window: a big-endian header of 25 words, the window's
// name, the colour table, then the pixels.
Picture readXwd(const std::string& bytes) {
  const auto word = [&bytes](int index) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes.at(index * 4 + i));
    return value;
  };
  const uint32_t headerSize = word(0), width = word(4), height = word(5), byteOrder = word(7),
                 bitsPerPixel = word(11), bytesPerLine = word(12), redMask = word(14),
                 greenMask = word(15), blueMask = word(16), colours = word(19);
  if (word(2) != 2 || bitsPerPixel != 32) throw std::runtime_error("not a 32-bit ZPixmap dump");
  const size_t data = headerSize + colours * 12;
  const auto channel = [](uint32_t pixel, uint32_t mask) {
    return (pixel & mask) >> std::countr_zero(mask) & 0xFF;
  };
  Picture picture{static_cast<int>(width), static_cast<int>(height), {}};
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<uint8_t>(bytes.at(data + y * bytesPerLine + x * 4 + i));
        pixel |= byteOrder == 0 ? uint32_t(byte) << (8 * i) : uint32_t(byte) << (8 * (3 - i));
      }
      picture.pixels.push_back(channel(pixel, redMask) << 16 | channel(pixel, greenMask) << 8 |
                               channel(pixel, blueMask));
    }
  return picture;
}

// The 640 x 200 picture back from the window: the centre of each picture pixel's area.
Picture scaledDown(const Picture& window, Scaling scaling = Scaling::Sharp) {
  const PictureArea area = pictureArea(window.width, window.height, scaling);
  Picture picture{640, 200, {}};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x) {
      const int windowX = area.x + (2 * x + 1) * area.width / (2 * 640);
      const int windowY = area.y + (2 * y + 1) * area.height / (2 * 200);
      picture.pixels.push_back(window.pixels[windowY * window.width + windowX]);
    }
  return picture;
}

// A {shot} as the monitor shows it: 320-pixel pictures are two monitor pixels to a pixel.
Picture monitorPicture(const Picture& shot) {
  Picture picture{640, 200, {}};
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 640; ++x)
      picture.pixels.push_back(shot.pixels[y * shot.width + x * shot.width / 640]);
  return picture;
}

// The pixels per unit across and down of a PNG's pHYs chunk; none when it has no such chunk.
std::optional<std::pair<uint32_t, uint32_t>> pixelShape(const std::string& png) {
  const size_t at = png.find("pHYs");
  if (at == std::string::npos || at + 12 > png.size()) return std::nullopt;
  const auto word = [&png](size_t index) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(png[index + i]);
    return value;
  };
  return std::pair{word(at + 4), word(at + 8)};
}

// The file the window said it saved with F12: the last "Saved FILE" line of its output.
fs::path savedPicture(const fs::path& log) {
  const std::string output = readFile(log);
  const size_t at = output.rfind("Saved ");
  if (at == std::string::npos) return {};
  return output.substr(at + 6, output.find('\n', at) - at - 6);
}

fs::path waitForSavedPicture(const fs::path& log) {
  const auto end = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < end) {
    const fs::path saved = savedPicture(log);
    if (!saved.empty() && fs::exists(saved)) return saved;
    std::this_thread::sleep_for(50ms);
  }
  return {};
}

int differingPixels(const Picture& a, const Picture& b) {
  int count = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) count += a.pixels[i] != b.pixels[i];
  return count;
}

// The drawing area, pixel rows 0..191, of a screen memory image.
std::string drawingRows(const std::string& screen) {
  std::string rows;
  for (int y = 0; y < 192; ++y) rows += screen.substr((y % 2) * 8192 + (y / 2) * 80, 80);
  return rows;
}

// --- the session ---

struct Step {
  std::string typed;   // xdotool's words for the keys
  std::string script;  // the same keys in a key script
};

const std::vector<Step> moving{
    {"key y", "y"},
    {"type 10", "10"},
    {"key Return", "{Enter}"},
    {"type m", "m"},
    {"key Return", "{Enter}"},
    {"key Right Right Right Right Right", "{Right*5}"},
    {"key Down Down Down", "{Down*3}"},
    {"key F8", "{F8}"},
    {"key Next", "{PgDn}"},
};

// Two texts, each accepted: the first acceptance writes the workspace, the second does not.
const std::vector<Step> typing{
    {"key F6", "{F6}"},        {"type t", "t"},     {"type AB", "AB"}, {"key Return", "{Enter}"},
    {"type y", "y"},           {"key F9", "{F9}"},  {"key Down Down Down Down Down", "{Down*5}"},
    {"key F6", "{F6}"},        {"type t", "t"},     {"type CD", "CD"}, {"key Return", "{Enter}"},
    {"type y", "y"},
};

std::string scriptOf(const std::vector<Step>& steps) {
  std::string script;
  for (const Step& step : steps) script += step.script + " ";
  return script;
}

struct Folders {
  fs::path root;
  Folders() {
    char pattern[] = "/tmp/merigraf-window-XXXXXX";
    root = mkdtemp(pattern);
  }
  ~Folders() {
    std::error_code ignored;
    if (!::testing::Test::HasFailure()) fs::remove_all(root, ignored);
    else std::cerr << "window test kept in " << root << "\n";
  }
  fs::path home(const std::string& name) const {
    const fs::path home = root / name;
    fs::create_directories(home / "a");
    fs::create_directories(home / "b");
    for (const auto& entry : fs::directory_iterator(MERIGRAF_DATA))
      fs::copy_file(entry.path(), home / entry.path().filename());
    return home;
  }
};

// Plays the key script keys.txt of the test's folder on the given home, as the reference that the
// window must show too.
void playKeys(const Folders& folders, const fs::path& home) {
  const std::string played = "cd " + folders.root.string() + " && " MERIGRAF_BINARY " --home " +
                             home.string() + " --keys keys.txt";
  ASSERT_EQ(std::system(played.c_str()), 0) << played;
}

// Real key events through the X server's test extension, to the window that has the focus.
void press(const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    const size_t space = step.typed.find(' ');
    const std::string command =
        "xdotool " + step.typed.substr(0, space) + " --delay 30" + step.typed.substr(space);
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
}

Picture grab(const std::string& window, const fs::path& file) {
  if (std::system(("xwd -silent -id " + window + " -out " + file.string()).c_str()) != 0)
    return {};
  return readXwd(readFile(file));
}

// Waits until the window shows `expected`; the differing pixels of the last look otherwise.
int waitForPicture(const std::string& window, const Picture& expected, const fs::path& file,
                   Scaling scaling = Scaling::Sharp) {
  const auto end = std::chrono::steady_clock::now() + patience;
  int differing = -1;
  while (std::chrono::steady_clock::now() < end) {
    const Picture seen = grab(window, file);
    if (seen.width >= 320) {
      differing = differingPixels(scaledDown(seen, scaling), expected);
      if (differing == 0) return 0;
    }
    std::this_thread::sleep_for(100ms);
  }
  return differing;
}

TEST(Window, TypedKeysShowWhatTheKeyScriptShowsAndClosingKeepsTheDrawing) {
  for (const char* tool : {"Xvfb", "xdotool", "xwd"})
    ASSERT_TRUE(onPath(tool)) << tool << " is missing: scripts/setup-machine.sh installs it";
  Folders folders;

  const fs::path reference = folders.home("reference");
  std::ofstream(folders.root / "keys.txt") << scriptOf(moving) << "{shot moved.png}\n"
                                           << scriptOf(typing) << "{shot typed.png} {PrtSc} {PrtSc} u\n";
  ASSERT_NO_FATAL_FAILURE(playKeys(folders, reference));

  XServer server(folders.root / "xvfb.log");
  ASSERT_FALSE(server.display.empty()) << readFile(folders.root / "xvfb.log");
  const fs::path home = folders.home("window");
  WindowProgram program;
  program.process.pid = spawn({MERIGRAF_BINARY, "--home", home.string()}, folders.root / "window.log");

  std::string window = commandOutput("timeout 10 xdotool search --sync --name '^MERIGRAF '");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << readFile(folders.root / "window.log");
  ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window).c_str()), 0);

  press(moving);
  const Picture moved = readPng(folders.root / "moved.png");
  EXPECT_EQ(waitForPicture(window, monitorPicture(moved), folders.root / "moved.xwd"), 0)
      << "pixels that differ from the key script's picture";

  // Xvfb has no window manager: the window keeps its size, and the picture must still fit it.
  press({{"key F11", ""}});
  EXPECT_EQ(waitForPicture(window, monitorPicture(moved), folders.root / "full.xwd"), 0)
      << "pixels that differ after F11 without a window manager";
  press({{"key alt+Return", ""}});  // back, and no key for the program

  press({{"key F12", ""}});
  const fs::path saved = waitForSavedPicture(folders.root / "window.log");
  ASSERT_FALSE(saved.empty()) << readFile(folders.root / "window.log");
  EXPECT_EQ(saved.parent_path(), home);
  const Picture fourToThree = readPng(saved);
  ASSERT_EQ(fourToThree.width, 1600);
  ASSERT_EQ(fourToThree.height, 1200);
  EXPECT_EQ(pixelShape(readFile(saved)), (std::pair<uint32_t, uint32_t>{1, 1})) << "square pixels";
  EXPECT_EQ(pixelShape(readFile(folders.root / "moved.png")), (std::pair<uint32_t, uint32_t>{6, 5}))
      << "a 320-pixel {shot} is 5 wide to 6 high";
  int differing = 0;
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1600; ++x)
      differing += fourToThree.pixels[y * 1600 + x] != moved.pixels[y / 6 * moved.width + x * moved.width / 1600];
  EXPECT_EQ(differing, 0) << "pixels of the F12 picture that are not the {shot}'s scaled 5 x 6";
  // "Saved FILE" stands on the status row for a moment, in the window only: then the screen is back.
  const Picture withNotice = scaledDown(grab(window, folders.root / "notice.xwd"), Scaling::Sharp);
  const Picture expected = monitorPicture(moved);
  const auto statusRow = [](const Picture& picture) {
    return std::vector<uint32_t>(picture.pixels.begin() + 192 * 640, picture.pixels.end());
  };
  EXPECT_NE(statusRow(withNotice), statusRow(expected)) << "no notice on the status row";
  EXPECT_EQ(std::vector<uint32_t>(withNotice.pixels.begin(), withNotice.pixels.begin() + 192 * 640),
            std::vector<uint32_t>(expected.pixels.begin(), expected.pixels.begin() + 192 * 640))
      << "the notice touched the drawing";
  EXPECT_EQ(waitForPicture(window, expected, folders.root / "after.xwd"), 0) << "the notice did not go";

  press(typing);
  ASSERT_EQ(waitForPicture(window, monitorPicture(readPng(folders.root / "typed.png")),
                           folders.root / "typed.xwd"),
            0)
      << "pixels that differ from the key script's picture";

  // The host's print-screen key and Shift+F12, which the desktops leave to the window, print the
  // screen as the script's {PrtSc} does.
  const std::pair<const char*, const char*> printKeys[] = {{"key Print", "job-0001.prn"},
                                                           {"key shift+F12", "job-0002.prn"}};
  for (const auto& [key, job] : printKeys) {
    press({{key, "{PrtSc}"}});
    const fs::path page = home / "printer" / job;
    const std::string printed = readFile(reference / "printer" / job);
    for (const auto end = std::chrono::steady_clock::now() + patience;
         readFile(page).size() < printed.size() && std::chrono::steady_clock::now() < end;)
      std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(printed.empty());
    EXPECT_TRUE(readFile(page) == printed) << "the page printed in the window by " << job;
  }
  EXPECT_FALSE(fs::exists(home / "merigraf-0002.png")) << "Shift+F12 saved a picture as F12 does";

  const std::string workspace = "b/wrkspc.scn";
  const std::string accepted = drawingRows(readFile(reference / workspace).substr(7));
  ASSERT_TRUE(fs::exists(home / workspace)) << "the first acceptance updates the workspace";
  EXPECT_NE(drawingRows(readFile(home / workspace).substr(7)), accepted)
      << "the second text is not in the workspace before the window closes";

  kill(program.process.pid, SIGTERM);  // SDL makes it the quit event of the window's close box
  EXPECT_EQ(waitForExit(program.process, 5s), 0) << readFile(folders.root / "window.log");
  EXPECT_EQ(drawingRows(readFile(home / workspace).substr(7)), accepted)
      << "closing writes the accepted drawing";
  std::istringstream output(readFile(folders.root / "window.log"));
  for (std::string line; std::getline(output, line);)
    EXPECT_TRUE(line.starts_with("Saved ")) << "on the program's output: " << line;
}

// The window's first size and its scaling come from the command line.
TEST(Window, TheCommandLineChoosesTheSizeAndTheScaling) {
  Folders folders;
  const fs::path reference = folders.home("reference");
  std::ofstream(folders.root / "keys.txt") << "n {F7} {shot menu.png}\n";
  ASSERT_NO_FATAL_FAILURE(playKeys(folders, reference));

  XServer server(folders.root / "xvfb.log");
  ASSERT_FALSE(server.display.empty()) << readFile(folders.root / "xvfb.log");
  const fs::path home = folders.home("window");
  WindowProgram program;
  program.process.pid = spawn({MERIGRAF_BINARY, "--home", home.string(), "--window=900x700", "--scale", "integer"},
                              folders.root / "window.log");
  std::string window = commandOutput("timeout 10 xdotool search --sync --name '^MERIGRAF '");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << readFile(folders.root / "window.log");
  ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window).c_str()), 0);
  EXPECT_NE(commandOutput("xdotool getwindowgeometry " + window).find("Geometry: 900x700"), std::string::npos);

  press({{"key n", "n"}, {"key F7", "{F7}"}});
  EXPECT_EQ(waitForPicture(window, monitorPicture(readPng(folders.root / "menu.png")), folders.root / "menu.xwd",
                           Scaling::Integer),
            0)
      << "pixels that differ from the key script's picture, 640 x 400 in the window";
}

// A click takes the cursor to the pixel under the pointer as {Click} does, a notch of the wheel
// towards the user scrolls a quarter screen down as Ctrl-PgDn does, and Ctrl-C in the terminal
// ends the program with 130.
TEST(Window, AClickAndTheWheelAreTheirKeysAndCtrlCEndsWith130) {
  Folders folders;
  const fs::path reference = folders.home("reference");
  std::ofstream(folders.root / "keys.txt") << "n {Ctrl-PgDn} {Click 40 30} {F7} c {Click 230 160} {shot clicked.png}\n";
  ASSERT_NO_FATAL_FAILURE(playKeys(folders, reference));

  XServer server(folders.root / "xvfb.log");
  ASSERT_FALSE(server.display.empty()) << readFile(folders.root / "xvfb.log");
  WindowProgram program;
  program.process.pid = spawn({MERIGRAF_BINARY, "--home", folders.home("window").string()}, folders.root / "window.log");
  std::string window = commandOutput("timeout 10 xdotool search --sync --name '^MERIGRAF '");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << readFile(folders.root / "window.log");
  ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window).c_str()), 0);
  const Picture seen = grab(window, folders.root / "first.xwd");
  ASSERT_GE(seen.width, 320);
  const PictureArea area = pictureArea(seen.width, seen.height);
  // The middle of a 320-pixel screen's pixel in the window.
  const auto pointAt = [&area](int x, int y) {
    return std::to_string(area.x + (2 * x + 1) * area.width / 640) + " " +
           std::to_string(area.y + (2 * y + 1) * area.height / 400);
  };
  const auto pointer = [&window](const std::string& what) {
    const std::string command = "xdotool " + what;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  };

  press({{"key n", ""}});
  pointer("mousemove --sync --window " + window + " " + pointAt(40, 30) + " click 5");
  pointer("click 1");
  press({{"key F7", ""}, {"type c", ""}});
  pointer("mousemove --sync --window " + window + " " + pointAt(230, 160) + " click 1");
  EXPECT_EQ(waitForPicture(window, monitorPicture(readPng(folders.root / "clicked.png")), folders.root / "clicked.xwd"), 0)
      << "pixels that differ from the key script's picture";

  kill(program.process.pid, SIGINT);
  EXPECT_EQ(waitForExit(program.process, 5s), 130) << readFile(folders.root / "window.log");
}

// The numbers of an X property such as "_NET_FRAME_EXTENTS(CARDINAL) = 1, 1, 20, 5".
std::vector<int> propertyNumbers(const std::string& line) {
  std::vector<int> numbers;
  std::istringstream values(line.substr(line.find('=') + 1));
  for (std::string value; std::getline(values, value, ',');) numbers.push_back(std::stoi(value));
  return numbers;
}

int xwininfoValue(const std::string& info, const std::string& name) {
  const size_t at = info.find(name + ":");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + name.size() + 1));
}

// A first window asked larger than the desktop is framed whole on it, its title bar in reach.
TEST(Window, AFirstWindowLargerThanTheDesktopStaysOnIt) {
  for (const char* tool : {"Xvfb", "xdotool", "openbox", "xprop", "xwininfo"})
    ASSERT_TRUE(onPath(tool)) << tool << " is missing: scripts/setup-machine.sh installs it";
  Folders folders;
  XServer server(folders.root / "xvfb.log");
  ASSERT_FALSE(server.display.empty()) << readFile(folders.root / "xvfb.log");
  WindowManager manager(folders.root / "openbox.log");
  WindowProgram program;
  program.process.pid = spawn({MERIGRAF_BINARY, "--home", folders.home("window").string(), "--window", "5000x5000"},
                              folders.root / "window.log");
  std::string window = commandOutput("timeout 10 xdotool search --sync --name '^MERIGRAF '");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << readFile(folders.root / "window.log");
  std::vector<int> frame;  // left, right, top, bottom
  for (const auto end = std::chrono::steady_clock::now() + patience;
       frame.size() != 4 && std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(50ms)) {
    const std::string extents = commandOutput("xprop -id " + window + " _NET_FRAME_EXTENTS");
    if (extents.find('=') != std::string::npos) frame = propertyNumbers(extents);
  }
  ASSERT_EQ(frame.size(), 4u) << "the window manager framed no window";
  EXPECT_GT(frame[2], 0) << "a title bar";
  std::this_thread::sleep_for(300ms);  // the frame is known before the window is fitted into it
  const std::string info = commandOutput("xwininfo -id " + window);
  const int x = xwininfoValue(info, "Absolute upper-left X"), y = xwininfoValue(info, "Absolute upper-left Y");
  const int width = xwininfoValue(info, "Width"), height = xwininfoValue(info, "Height");
  EXPECT_GE(x - frame[0], 0) << info;
  EXPECT_GE(y - frame[2], 0) << "the title bar is above the screen: " << info;
  EXPECT_LE(x + width + frame[1], 1024) << info;
  EXPECT_LE(y + height + frame[3], 768) << info;
  EXPECT_GE(width, 1000) << "the window is as large as the desktop lets it be: " << info;
}

// A text turned by a ten-thousandth of a degree a step, a billion times: the copies fan out for
// many seconds, and the window must go on showing them and answering its close box meanwhile.
const std::vector<Step> longTurn{
    {"key F1", ""},     {"key alt+r", ""},  // all colours: the text is in colour 3
    {"key Return", ""},  // the first corner at the pivot
    {"key Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right "
     "Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right", ""},
    {"key Return", ""},  {"type n", ""},
    {"type 1000000000", ""}, {"key Return", ""},
    {"type 0.0001", ""}, {"key Return", ""},
};

TEST(Window, ALongTurnIsShownAsItIsDrawnAndTheCloseBoxEndsIt) {
  for (const char* tool : {"Xvfb", "xdotool", "xwd"})
    ASSERT_TRUE(onPath(tool)) << tool << " is missing: scripts/setup-machine.sh installs it";
  Folders folders;
  XServer server(folders.root / "xvfb.log");
  ASSERT_FALSE(server.display.empty()) << readFile(folders.root / "xvfb.log");
  WindowProgram program;
  program.process.pid =
      spawn({MERIGRAF_BINARY, "--home", folders.home("window").string()}, folders.root / "window.log");
  std::string window = commandOutput("timeout 10 xdotool search --sync --name '^MERIGRAF '");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << readFile(folders.root / "window.log");
  ASSERT_EQ(std::system(("xdotool windowfocus --sync " + window).c_str()), 0);

  press({moving.begin(), moving.begin() + 5});
  press({typing.begin(), typing.begin() + 5});
  press(longTurn);
  std::this_thread::sleep_for(500ms);
  const Picture early = grab(window, folders.root / "early.xwd");
  std::this_thread::sleep_for(1500ms);
  const Picture later = grab(window, folders.root / "later.xwd");
  ASSERT_GE(early.width, 320);
  ASSERT_GE(later.width, 320);
  const Picture earlyDrawing = scaledDown(early), laterDrawing = scaledDown(later);
  int differing = 0;  // in the drawing area, above the step count on row 25
  for (size_t i = 0; i < 640 * 192; ++i) differing += earlyDrawing.pixels[i] != laterDrawing.pixels[i];
  EXPECT_GT(differing, 0) << "the copies drawn meanwhile are on the screen";

  kill(program.process.pid, SIGTERM);  // the close box
  EXPECT_EQ(waitForExit(program.process, 5s), 0) << readFile(folders.root / "window.log");
}

}  // namespace
