// Whole-program sessions of merigraf convert: a screen stored with F10 "s" becomes the picture the
// program shows, a picture made a screen file is what F10 "o" opens, a figure saved in each form
// becomes its block, and the refusals come from the binary with their status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "frontend/screen_picture.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "program_run.h"
#include "scenario.h"
#include "session/cursor_image.h"

namespace fs = std::filesystem;

namespace {

const char* const drawAB = "n {F6} t AB{Enter} y ";

const std::vector<uint32_t> coloursOfMode1{0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF};
const std::vector<uint32_t> coloursOfMode2{0x000000, 0xFFFFFF};

// `merigraf convert ARGS` run in the scenario's work folder.
RunResult convert(const Scenario& scenario, const std::string& args) {
  const std::string command = "cd '" + scenario.work.string() + "' && " + MERIGRAF_BINARY + " convert " + args +
                              " 2>errors.txt";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, scenario.read("errors.txt")};
}

// Rows 0 to 191 of a picture: the drawing without the row where the program talks.
std::vector<uint32_t> drawingRows(const Picture& picture) {
  return {picture.pixels.begin(), picture.pixels.begin() + 192 * picture.width};
}

// The stored screen carries its title on row 25, where the running program shows its status
// line once the store is done; with the title row put back there and the cursor taken off, the
// screen is the one that was stored.
TEST(Convert, AStoredScreenBecomesTheShotOfThatScreen) {
  for (const std::string modeLetter : {"m", "h"}) {
    SCOPED_TRACE(modeLetter);
    Scenario scenario;
    scenario.setDefault(1, "\"" + modeLetter + "\"");
    ProgramRun run(scenario);
    run.start(std::string(drawAB) + "{F10} s plan{Enter} x Plan{Space}A{Enter}");
    ASSERT_EQ(run.status, 0) << run.message;
    hideCursor(*run.program);
    putBlock(run.machine(), 0, 192, run.state().rowBlock, PutMode::Pset);
    run.more("{shot shown.png}");

    const std::string mode = modeLetter == "m" ? "1" : "2";
    ASSERT_EQ(convert(scenario, "../home/b/plan.scn plan.png --mode " + mode).status, 0);
    const Picture converted = readPng(scenario.work / "plan.png"), shown = readPng(scenario.work / "shown.png");
    EXPECT_EQ(converted.width, mode == "1" ? 320 : 640);
    EXPECT_EQ(converted.pixels, shown.pixels);
    const std::set<uint32_t> colours(converted.pixels.begin(), converted.pixels.end());
    EXPECT_EQ(colours.size(), 2u) << "the text and the title on the background";
  }
}

// Diffusion makes a pattern of every pixel; F10 "o" shows it as the file's own picture does.
TEST(Convert, APictureMadeAScreenFileOpensWithF10AsTheQuantisedPicture) {
  for (const std::string mode : {"1", "2"}) {
    SCOPED_TRACE(mode);
    Scenario scenario;
    if (mode == "2") scenario.setDefault(1, "\"h\"");
    Picture shaded{400, 300, {}};
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x)
        shaded.pixels.push_back(uint32_t(x * 255 / 399) << 16 | uint32_t(y * 255 / 299) << 8 | 0x60);
    writePng(scenario.work / "shaded.png", shaded);
    ASSERT_EQ(convert(scenario, "shaded.png ../home/b/shaded.scn --mode " + mode).status, 0);
    ASSERT_EQ(scenario.run("n {F10} o shaded{Enter} {shot opened.png} {dump opened.bin}").status, 0);

    const std::string file = scenario.read("../home/b/shaded.scn");
    ASSERT_EQ(file.size(), 16392u);
    const std::vector<uint32_t>& colours = mode == "1" ? coloursOfMode1 : coloursOfMode2;
    const int width = mode == "1" ? 320 : 640;
    std::vector<uint32_t> quantised;
    for (int y = 0; y < 192; ++y)
      for (int x = 0; x < width; ++x) quantised.push_back(colours[dumpPixel(file.substr(7), std::stoi(mode), x, y)]);
    EXPECT_EQ(drawingRows(readPng(scenario.work / "opened.png")), quantised);
    EXPECT_EQ(std::set<uint32_t>(quantised.begin(), quantised.end()).size(), colours.size());

    ASSERT_EQ(convert(scenario, "../home/b/shaded.scn back.png --mode " + mode).status, 0);
    EXPECT_EQ(drawingRows(readPng(scenario.work / "back.png")), quantised);
  }
}

struct FigureCase {
  const char* modeLetter;
  int regionX;  // the captured block's left column; it starts at row 98
  const char* toRegion;
};

// A block of 20 x 10 pixels over the start of "AB", captured and saved by the program in each form.
TEST(Convert, EveryFigureFormBecomesItsBlock) {
  const FigureCase cases[] = {{"m", 158, "{Right*8}"}, {"h", 302, "{Right*2}"}};
  for (const FigureCase& c : cases)
    for (const std::string name : {"out.fig", "out.pic", "out.bas", "out.PIC"}) {
      SCOPED_TRACE(std::string(c.modeLetter) + " " + name);
      Scenario scenario;
      scenario.setDefault(1, std::string("\"") + c.modeLetter + "\"");
      scenario.setDefault(6, "1");
      ASSERT_EQ(scenario.run(std::string(drawAB) + "{dump source.bin} " + c.toRegion + " {Up*2} {F7} C {Right*19} " +
                             "{Down*9} {F7} " + name + "{Enter}")
                    .status,
                0);
      const int mode = c.modeLetter[0] == 'm' ? 1 : 2;
      ASSERT_EQ(convert(scenario, "../home/b/" + name + " block.png --mode " + std::to_string(mode)).status, 0);
      const Picture block = readPng(scenario.work / "block.png");
      EXPECT_EQ(block.width, 20);
      EXPECT_EQ(block.height, 10);
      const std::vector<int> numbers = dumpArea(scenario.read("source.bin"), mode, c.regionX, 98, 20, 10);
      std::vector<uint32_t> expected;
      for (int number : numbers) expected.push_back((mode == 1 ? coloursOfMode1 : coloursOfMode2)[number]);
      EXPECT_EQ(block.pixels, expected);
      EXPECT_GT(std::count(numbers.begin(), numbers.end(), 0), 0);
      EXPECT_LT(std::count(numbers.begin(), numbers.end(), 0), 200) << "the block holds part of the text";
    }
}

TEST(Convert, TheBinaryRefusesWithOneLineAndItsStatus) {
  Scenario scenario;
  scenario.write("notes.txt", "notes");
  scenario.write("cut.scn", std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7) + "short");
  const struct {
    std::string args;
    int status;
    std::string message;
  } cases[] = {
      {"gone.scn out.png", 1, "merigraf convert: gone.scn: no such file\n"},
      {"cut.scn out.png", 1,
       "merigraf convert: cut.scn: a memory image cut short: its header gives 16384 bytes of data, the file holds 5\n"},
      {"notes.txt out.png", 2,
       "merigraf convert: notes.txt: unknown kind of file (not .scn, .fig, .pic, .bas, .prn, .png, .jpg, .gif or .bmp)\n"},
      {"cut.scn", 2, "merigraf convert: convert needs IN and OUT\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const RunResult result = convert(scenario, c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.errors, c.message);
    EXPECT_FALSE(fs::exists(scenario.work / "out.png"));
  }
  EXPECT_EQ(convert(scenario, "--help >help.txt").status, 0);
  EXPECT_TRUE(scenario.read("help.txt").starts_with("usage: merigraf convert IN OUT"));
}

}  // namespace
