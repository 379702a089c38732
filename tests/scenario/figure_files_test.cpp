// Whole-program sessions of the figure files: the held block saved in the three forms, typed names
// completed with the drawings drive and ".fig", the drive listings at the two prompts, figures
// loaded back, and files that are missing or not what their names say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

// Every session here runs with a screen ratio of 1, so that a cursor step down is one pixel row.
// "AB" typed with F6 at the first cursor lands in text row 13 at column 21 (320-pixel mode) or 39
// (640-pixel mode), that is from pixel row 96 and pixel column 160 or 304.
const char* const drawAB = "n {F6} t AB{Enter} y ";

std::string keys(const std::string& key, int times) {
  return times == 0 ? std::string() : "{" + key + "*" + std::to_string(times) + "} ";
}

// Numbers as the program prints them: a sign position, the digits, one blank.
std::string printed(int value) {
  return (value < 0 ? "-" : " ") + std::to_string(std::abs(value)) + " ";
}

std::string stringed(int value) {
  const std::string text = printed(value);
  return text.substr(0, text.size() - 1);
}

// An error message stands on row 25 from column 1; the stop suffix follows in the next print zone,
// which for a long message lies past the row and so on the row above, after the rows scrolled.
void expectMessage(const std::vector<std::string>& rows, const std::string& message) {
  const std::string suffix = " (any key)";
  EXPECT_EQ(rows[24].substr(0, message.size()), message);
  const bool onRow25 = rows[24].size() > message.size() && rows[24].ends_with(suffix);
  EXPECT_TRUE(onRow25 || rows[23] == suffix) << rows[23] << "|" << rows[24];
}

// The words of a block array holding an image of the screen rectangle, laid over what the array
// held before: word 0 the width in bits, word 1 the height, then the packed rows, the first byte
// of each word in its low half.
void layBlock(std::vector<int16_t>& words, const std::string& dump, int mode, int x, int y,
              int width, int height) {
  const int bits = mode == 1 ? 2 : 1;
  const int widthBits = width * bits, rowBytes = (widthBits + 7) / 8;
  words[0] = static_cast<int16_t>(widthBits);
  words[1] = static_cast<int16_t>(height);
  auto* bytes = reinterpret_cast<uint8_t*>(words.data()) + 4;
  for (int r = 0; r < height; ++r)
    for (int b = 0; b < rowBytes; ++b) {
      uint8_t byte = 0;
      for (int bit = 0; bit < 8; bit += bits) {
        const int pixel = (b * 8 + bit) / bits;
        if (pixel < width) byte |= dumpPixel(dump, mode, x + pixel, y + r) << (8 - bits - bit);
      }
      bytes[r * rowBytes + b] = byte;
    }
}

int figureLength(const std::vector<int16_t>& words) {
  return ((words[0] + 7) / 8 * words[1] + 8) / 2;
}

std::string textForm(const std::vector<int16_t>& words, int n) {
  std::string text = printed(n) + "\r\n";
  for (int i = 0; i <= n; ++i) text += printed(words[i]);
  return text + "\r\n\x1A";
}

std::string subroutineForm(const std::vector<int16_t>& words, int n, int dataLines) {
  std::string text = "20000 DIM C%(" + printed(n) + "):RESTORE 20001:FOR I=0 TO " + printed(n) +
                     ":READ C%(I):NEXT I:RETURN\r\n";
  for (int k = 0; k < dataLines; ++k) {
    text += printed(20001 + k) + "DATA";
    for (int j = 0; j < 29; ++j) text += stringed(words[30 * k + j]) + ",";
    text += printed(words[30 * k + 29]) + "\r\n";
  }
  return text + "\r\n\x1A";
}

std::string imageData(const std::vector<int16_t>& words, int n) {
  return std::string(reinterpret_cast<const char*>(words.data()), 2 * n);
}

// A figure of 3 x 2 pixels whose later words differ from each other, some negative, so that a
// file shows which words of the array it took.
std::vector<int16_t> fillerWords() {
  std::vector<int16_t> words(64);
  words[0] = 6;
  words[1] = 2;
  for (int i = 2; i < 64; ++i) words[i] = static_cast<int16_t>(i * 97 % 601 - 300);
  return words;
}

struct FormCase {
  int width, height;  // pixels, 320-pixel mode
  int n, dataLines;
};

// The filler figure is loaded first, so the words past the new block are its words; the block
// then is captured from (158, 98), over the start of "AB".
TEST(FigureFiles, TheThreeFormsHoldTheBlockAndTheWordsAfterIt) {
  const FormCase cases[] = {{3, 2, 5, 1}, {17, 10, 29, 1}, {13, 13, 30, 2}};
  for (const FormCase& c : cases) {
    for (const std::string extension : {"fig", "pic", "bas"}) {
      SCOPED_TRACE(std::to_string(c.n) + " " + extension);
      Scenario scenario;
      scenario.setDefault(6, "1");
      std::vector<int16_t> words = fillerWords();
      scenario.write("../home/b/filler.fig", textForm(words, 63));
      ASSERT_EQ(scenario.run(std::string(drawAB) + "{F7} o filler{Enter} R {dump before.bin} " +
                             "{Right*8} {Up*2} {F7} C " + keys("Right", c.width - 1) +
                             keys("Down", c.height - 1) + "{F7} out." + extension + "{Enter}")
                    .status,
                0);
      layBlock(words, scenario.read("before.bin"), 1, 158, 98, c.width, c.height);
      const int n = figureLength(words);
      ASSERT_EQ(n, c.n);
      const std::string file = scenario.read("../home/b/out." + extension);
      if (extension == "fig") {
        EXPECT_EQ(file, textForm(words, n));
      } else if (extension == "bas") {
        EXPECT_EQ(file, subroutineForm(words, n, c.dataLines));
      } else {
        ASSERT_EQ(file.size(), 7u + 2 * n + 1);
        EXPECT_EQ(file[0], '\xFD');
        EXPECT_EQ(static_cast<uint8_t>(file[5]) | static_cast<uint8_t>(file[6]) << 8, 2 * n);
        EXPECT_EQ(file.substr(7, 2 * n), imageData(words, n));
        EXPECT_EQ(file.back(), '\x1A') << "the platform's writer ends every image so";
      }
    }
  }
}

TEST(FigureFiles, TheSmallestBlockGivesTheDocumentedLines) {
  Scenario scenario;
  scenario.setDefault(6, "1");
  ASSERT_EQ(scenario.run(std::string(drawAB) + "{F7} C {Right*2} {Down} {F7} small.bas{Enter}").status, 0);
  const std::string file = scenario.read("../home/b/small.bas");
  EXPECT_EQ(file.substr(0, file.find("\r\n")),
            "20000 DIM C%( 5 ):RESTORE 20001:FOR I=0 TO  5 :READ C%(I):NEXT I:RETURN");
  EXPECT_EQ(file.substr(file.find("\r\n") + 2, 16), " 20001 DATA 6, 2");
}

struct NameCase {
  const char* answer;
  const char* file;  // where it lands, from the home folder
  const char* form;
};

std::string formOf(const std::string& file) {
  if (file.empty()) return "missing";
  if (file[0] == '\xFD') return "image";
  if (file.rfind("20000 DIM", 0) == 0) return "subroutine";
  if (file.rfind(" 5 \r\n", 0) == 0) return "text";
  return "other";
}

TEST(FigureFiles, NamesAreCompletedAndTheExactEndingChoosesTheForm) {
  const NameCase cases[] = {
      {"house", "b/house.fig", "text"},      {"a:plan", "a/plan.fig", "text"},
      {"plan.PIC", "b/plan.PIC", "image"},   {"plan.pic", "b/plan.pic", "image"},
      {"plan.Pic", "b/plan.Pic", "text"},    {"mypic", "b/mypic.fig", "text"},
      {"sub.BAS", "b/sub.BAS", "subroutine"}, {"sub.bas", "b/sub.bas", "subroutine"},
      {"sub.Bas", "b/sub.Bas", "text"},      {"g", "b/g.fig", "text"},
      {"A", "b/A.fig", "text"},              {"ab", "b/ab.fig", "text"},
      {"c:plan", "plan.fig", "text"},        {"plan.txt", "b/plan.txt", "text"},
  };
  for (const NameCase& c : cases) {
    Scenario scenario;
    scenario.setDefault(6, "1");
    ASSERT_EQ(scenario.run(std::string(drawAB) + "{F7} C {Right*2} {Down} {F7} " + c.answer +
                           "{Enter} {state s.json}")
                  .status,
              0)
        << c.answer;
    EXPECT_EQ(formOf(scenario.read(fs::path("../home") / c.file)), c.form) << c.answer;
    const std::string state = scenario.state("s.json");
    EXPECT_EQ(stateNumber(state, "copyState"), 2) << c.answer;
    EXPECT_EQ(stateText(state, "copyOption"), "n") << c.answer;
    EXPECT_EQ(stateNumber(state, "cursorShown"), 1) << c.answer;
  }
}

TEST(FigureFiles, AnEmptyNameWritesNothingAndOffersTheCopyMenuAgain) {
  Scenario scenario;
  scenario.setDefault(6, "1");
  ASSERT_EQ(scenario.run(std::string(drawAB) + "{F7} C {Right*2} {Down} {F7} {Enter} {text t.txt} {state s.json}").status, 0);
  EXPECT_EQ(bottomRow(scenario, "t.txt").substr(0, 18), "COPY:e c o a s r m");
  const std::string state = scenario.state("s.json");
  EXPECT_EQ(stateNumber(state, "copyState"), 2);
  EXPECT_EQ(stateNumber(state, "capturedWidthBits"), 6);
  for (const auto& entry : fs::directory_iterator(scenario.home / "b"))
    EXPECT_EQ(entry.path().filename().string().rfind("wrkspc", 0), 0u) << entry.path();
}

TEST(FigureFiles, SavingFailuresAreReportedAndTheBlockStaysHeld) {
  struct FailureCase {
    const char* answer;
    const char* options;
    const char* message;
  };
  const FailureCase cases[] = {
      {"x:plan", "", "Disk not Ready"},
      {"d", "", "Disk not Ready"},
      {"toolongname", "", "Bad file name"},
      {"ab:plan", "", "Use single letter without (:)"},
      {"a:plan", "--fault a=full", "Disk full or Too many files"},
      {"a:plan.pic", "--fault a=full", "Disk full or Too many files"},
      {"a:plan", "--fault a=protect", "Disk Write Protect"},
      {"a:plan.bas", "--fault a=notready", "Disk not Ready"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.answer);
    Scenario scenario;
    scenario.setDefault(6, "1");
    ASSERT_EQ(scenario.run(std::string(drawAB) + "{F7} C {Right*2} {Down} {F7} " + c.answer +
                               "{Enter} {text message.txt} x {text back.txt} {state s.json}",
                           c.options)
                  .status,
              0);
    expectMessage(scenario.textRows("message.txt"), c.message);
    EXPECT_EQ(scenario.textRows("back.txt")[12].substr(20, 2), "AB");
    EXPECT_EQ(stateNumber(scenario.state("s.json"), "copyState"), 2);
    EXPECT_TRUE(fs::is_empty(scenario.home / "a"));
  }
}

// The pixels of the drawing area, rows 0 to 191.
std::vector<int> drawingArea(const std::string& dump, int mode) {
  return dumpArea(dump, mode, 0, 0, mode == 1 ? 320 : 640, 192);
}

struct RoundTripCase {
  const char* modeLetter;
  int cursorX, toRegion;  // the first cursor column, and the steps right to the region
  const char* name;
};

// The figure is loaded in a new run of the program, so the block comes from the file alone; it is
// attached at the first cursor position of an empty screen.
TEST(FigureFiles, AFigureSavedAndLoadedAgainDrawsTheBlockThatWasSaved) {
  const RoundTripCase cases[] = {
      {"\"m\"", 150, 8, "round"},
      {"\"m\"", 150, 8, "round.pic"},
      {"\"h\"", 300, 2, "round"},
      {"\"h\"", 300, 2, "round.PIC"},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(std::string(c.modeLetter) + " " + c.name);
    const int mode = c.modeLetter[1] == 'm' ? 1 : 2;
    const int regionX = c.cursorX + c.toRegion, width = 20, height = 10;
    Scenario scenario;
    scenario.setDefault(1, c.modeLetter);
    scenario.setDefault(6, "1");
    ASSERT_EQ(scenario.run(std::string(drawAB) + "{dump source.bin} " + keys("Right", c.toRegion) +
                           "{Up*2} {F7} C {Right*19} {Down*9} {F7} " + c.name + "{Enter}")
                  .status,
              0);
    ASSERT_EQ(scenario.run(std::string("n {F7} o ") + c.name + "{Enter} {dump loaded.bin} {state s.json}").status, 0);
    const std::string source = scenario.read("source.bin"), loaded = scenario.read("loaded.bin");
    const std::vector<int> block = dumpArea(source, mode, regionX, 98, width, height);
    ASSERT_NE(std::count(block.begin(), block.end(), 0), static_cast<long>(block.size()))
        << "the block holds part of the text";

    std::vector<int> expected = drawingArea(std::string(16384, '\0'), mode);
    const int screenWidth = mode == 1 ? 320 : 640;
    for (int r = 0; r < height; ++r)
      for (int col = 0; col < width; ++col)
        expected[(100 + r) * screenWidth + c.cursorX + col] = block[r * width + col];
    EXPECT_EQ(drawingArea(loaded, mode), expected) << "the block at the cursor and nothing else";

    const std::string state = scenario.state("s.json");
    EXPECT_EQ(stateNumber(state, "copyState"), 3);
    EXPECT_EQ(stateNumber(state, "cursorAction"), 7);
    EXPECT_EQ(stateNumber(state, "capturedWidthBits"), width * (mode == 1 ? 2 : 1));
    EXPECT_EQ(stateNumber(state, "capturedHeight"), height);
  }
}

// mark.fig is written by hand with blanks, commas and line ends between its numbers, and
// "-64" packs the two rows of a 3 x 2 block: 0xC0 (the first pixel) and 0xFF (all three). Under
// a name ending in "Pic" it is read as a text file too: only "PIC" and "pic" mean an image.
TEST(FigureFiles, ATextFileIsReadWhateverSeparatesItsNumbers) {
  for (const char* name : {"mark.fig", "mark.Pic"}) {
    Scenario scenario;
    scenario.write(std::string("../home/b/") + name, fixture("mark.fig"));
    ASSERT_EQ(scenario.run(std::string("n {F7} o ") + name + "{Enter} {dump d.bin}").status, 0) << name;
    const std::string dump = scenario.read("d.bin");
    EXPECT_EQ(dumpArea(dump, 1, 150, 100, 3, 2), (std::vector<int>{3, 0, 0, 3, 3, 3})) << name;
  }
}

// A text-form file is read back into the words it was written from: saved again from a block
// of the same size, it holds the same values.
TEST(FigureFiles, ATextFormRoundTripKeepsEveryWord) {
  Scenario scenario;
  scenario.setDefault(6, "1");
  std::vector<int16_t> words = fillerWords();
  words[2] = 0;  // the rows of the empty rectangle captured later
  scenario.write("../home/b/first.fig", textForm(words, 5));
  ASSERT_EQ(scenario.run("n {F7} o first{Enter} R {Down*20} {F7} C {Right*2} {Down} {F7} second{Enter}").status, 0);
  EXPECT_EQ(scenario.read("../home/b/second.fig"), scenario.read("../home/b/first.fig"));
}

struct ListingCase {
  std::vector<std::string> files;  // in drive A
  std::vector<std::string> rows;   // the screen from row 1
};

const ListingCase listingCases[] = {
    {{"one.fig", "two.pic", "three.txt"}, {"one.fig", "two.pic"}},
    {{"b.fig", "a.fig", "c.pic"}, {"a.fig        b.fig", "c.pic"}},
    {{"two.pic"}, {"two.pic"}},
    {{"one.fig"}, {"one.fig"}},
    {{"three.txt"}, {}},
};

void putFiles(const Scenario& scenario, const std::vector<std::string>& files) {
  for (const std::string& file : files) scenario.write("../home/a/" + file, fixture("mark.fig"));
}

TEST(FigureListing, AtTheSavingPromptALetterListsTheDriveUntilAKey) {
  for (const ListingCase& c : listingCases) {
    SCOPED_TRACE(c.files.front());
    Scenario scenario;
    scenario.setDefault(6, "1");
    putFiles(scenario, c.files);
    ASSERT_EQ(scenario.run(std::string(drawAB) + "{F7} C {Right*2} {Down} {F7} a{Enter} {text list.txt} "
                                                 "{state list.json} x {text back.txt} plan{Enter}")
                  .status,
              0);
    const auto list = scenario.textRows("list.txt");
    std::vector<std::string> expected = c.rows;
    expected.push_back("");
    expected.push_back("Press any key to continue");
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + expected.size()), expected);
    EXPECT_EQ(stateNumber(scenario.state("list.json"), "beeps"), 0) << "no match is passed over";
    const auto back = scenario.textRows("back.txt");
    EXPECT_EQ(back[24], "FILE NAME?");
    EXPECT_EQ(back[12].substr(20, 2), "AB") << "the drawing is back";
    EXPECT_EQ(back[0], "");
    EXPECT_EQ(formOf(scenario.read("../home/b/plan.fig")), "text");
  }
}

TEST(FigureListing, AtTheLoadingPromptALetterListsTheDriveWhileTheNextNameIsTyped) {
  for (const ListingCase& c : listingCases) {
    SCOPED_TRACE(c.files.front());
    Scenario scenario;
    putFiles(scenario, c.files);
    scenario.write("../home/b/mark.fig", fixture("mark.fig"));
    ASSERT_EQ(scenario.run(std::string(drawAB) + "{F7} o a{Enter} {text list.txt} {state list.json} "
                                                 "mark{Enter} {text loaded.txt} {state loaded.json}")
                  .status,
              0);
    const auto list = scenario.textRows("list.txt");
    std::vector<std::string> expected = c.rows;
    expected.push_back("");
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + expected.size()), expected);
    EXPECT_EQ(list[24], "FILE NAME ?");
    EXPECT_EQ(stateNumber(scenario.state("list.json"), "beeps"), 0) << "no match is passed over";
    const auto loaded = scenario.textRows("loaded.txt");
    EXPECT_EQ(loaded[0], "") << "the listing is gone";
    EXPECT_EQ(loaded[12].substr(20, 2), "AB");
    EXPECT_EQ(stateNumber(scenario.state("loaded.json"), "copyState"), 3);
  }
}

// The block held before the load, and the drawing, must come through a failed load unchanged: the
// block is put down with "M" on an empty part of the screen afterwards and compared with the
// rectangle it was copied from.
void expectLoadRefused(const std::string& name, const std::string& bytes, const std::string& message) {
  SCOPED_TRACE(name);
  Scenario scenario;
  scenario.setDefault(6, "1");
  if (!bytes.empty()) scenario.write("../home/b/" + name, bytes);
  ASSERT_EQ(scenario.run(std::string(drawAB) +
                         "{dump source.bin} {Right*8} {Up*2} {F7} c {Right*19} {Down*9} {F7} "
                         "{dump held.bin} {F7} o " + name + "{Enter} {text message.txt} "
                         "{state message.json} x {dump after.bin} {state after.json} {Down*60} "
                         "{F7} M {dump placed.bin} y {text end.txt}")
                .status,
            0);
  const auto rows = scenario.textRows("message.txt");
  expectMessage(rows, message);
  EXPECT_EQ(rows[3], "Workspace on b:");
  EXPECT_EQ(rows[6], "Screen ratio = 1");
  EXPECT_GT(std::stoi(rows[1]), 0) << "the free memory";
  EXPECT_EQ(stateNumber(scenario.state("message.json"), "beeps"), 1);

  EXPECT_EQ(scenario.read("after.bin"), scenario.read("held.bin")) << "drawing and cursor as before";
  const std::string after = scenario.state("after.json");
  EXPECT_EQ(stateNumber(after, "copyState"), 2);
  EXPECT_EQ(stateNumber(after, "activeFunction"), 0);
  EXPECT_EQ(stateNumber(after, "capturedWidthBits"), 40);
  EXPECT_EQ(dumpArea(scenario.read("placed.bin"), 1, 158, 158, 20, 10),
            dumpArea(scenario.read("source.bin"), 1, 158, 98, 20, 10))
      << "the held block";
  EXPECT_EQ(bottomRow(scenario, "end.txt").substr(0, 11), "CURSOR MODE") << "the program goes on";
}

TEST(FigureFileErrors, AFigureThatDoesNotExistIsNotFound) {
  for (const char* name : {"nothere", "g", "A", "ab", "nothere.pic"})
    expectLoadRefused(name, "", "File not found");
}

std::string imageFile(const std::vector<int16_t>& words) {
  const auto length = static_cast<uint16_t>(2 * words.size());
  std::string file = {'\xFD', '\x00', '\x00', '\x00', '\x00', static_cast<char>(length & 0xFF),
                      static_cast<char>(length >> 8)};
  return file + std::string(reinterpret_cast<const char*>(words.data()), length) + "\x1A";
}

// Files that are not what their names say. The words they start with make a block of another
// size than the one held, so any of them taken in part would show. huge.fig holds every value its
// count promises: it is refused for its count, not for ending early.
TEST(FigureFileErrors, AFileThatIsNotWhatItsNameSaysLeavesBlockAndDrawingAsTheyWere) {
  std::vector<int16_t> tooMany(10004, -1);
  tooMany[0] = 8;
  tooMany[1] = 4;
  std::vector<int16_t> tooLong(10003, 0x5555);
  tooLong[0] = 8;
  tooLong[1] = 4;
  expectLoadRefused("notimage.pic", fixture("notimage.pic"), "Bad file mode");
  expectLoadRefused("short.fig", fixture("short.fig"), "Input past end");
  expectLoadRefused("huge.fig", textForm(tooMany, 10002), "Subscript out of range");
  expectLoadRefused("long.pic", imageFile(tooLong), "Bad file mode");
}

// The size words of a figure must describe a block that the screen can show and that the file
// holds whole; extra words after the block are taken with it, as the figure forms carry them.
std::vector<int16_t> sized(int widthBits, int height, size_t words) {
  std::vector<int16_t> block(std::max<size_t>(words, 2), 0x0F0F);
  block[0] = static_cast<int16_t>(widthBits);
  block[1] = static_cast<int16_t>(height);
  block.resize(words);
  return block;
}

TEST(FigureFileErrors, AFigureWhoseSizeWordsDescribeNoShowableBlockIsRefused) {
  struct SizeCase {
    const char* name;
    std::vector<int16_t> words;
    int n;  // the count of the text form
  };
  const SizeCase cases[] = {
      {"wide0.fig", sized(0, 2, 6), 5},
      {"high0.fig", sized(6, 0, 6), 5},
      {"minus.fig", sized(-32768, 2, 6), 5},
      {"upward.fig", sized(6, -2, 6), 5},
      {"wide.fig", sized(641, 1, 45), 44},
      {"tall.fig", sized(8, 201, 105), 104},
      {"short.fig", sized(640, 200, 6), 5},
      {"nosize.fig", sized(6, 2, 1), 0},
      {"nocount.fig", sized(6, 2, 1), -1},
  };
  for (const SizeCase& c : cases) expectLoadRefused(c.name, textForm(c.words, c.n), "Bad file mode");
  for (const SizeCase& c : cases) {
    std::vector<int16_t> words = c.words;
    words.resize(std::max(c.n, 1));
    std::string name = c.name;
    name.replace(name.size() - 3, 3, "pic");
    expectLoadRefused(name, imageFile(words), "Bad file mode");
  }
}

// The edges of what the screen can show: one pixel, and a block 640 bits wide and 200 rows high.
TEST(FigureFileErrors, TheSmallestAndTheLargestShowableBlocksAreTaken) {
  struct EdgeCase {
    std::vector<int16_t> words;
    int n;
  };
  const EdgeCase cases[] = {{sized(1, 1, 5), 4}, {sized(640, 200, 8005), 8004}};
  for (const EdgeCase& c : cases) {
    for (const std::string& name : {std::string("edge.fig"), std::string("edge.pic")}) {
      SCOPED_TRACE(std::to_string(c.words[0]) + " " + name);
      Scenario scenario;
      std::vector<int16_t> words = c.words;
      if (name.ends_with("pic")) words.resize(c.n);
      scenario.write("../home/b/" + name,
                     name.ends_with("pic") ? imageFile(words) : textForm(words, c.n));
      ASSERT_EQ(scenario.run("n {F7} o " + name + "{Enter} {state s.json}").status, 0);
      const std::string state = scenario.state("s.json");
      EXPECT_EQ(stateNumber(state, "copyState"), 3);
      EXPECT_EQ(stateNumber(state, "capturedWidthBits"), c.words[0]);
      EXPECT_EQ(stateNumber(state, "capturedHeight"), c.words[1]);
      EXPECT_EQ(stateNumber(state, "beeps"), 0);
    }
  }
}

// A loaded figure is put in the same words as the turn's pixel list: one that reaches the list
// leaves nothing for "a" to turn again, as a capture does; a small one keeps the list.
TEST(FigureFileLoad, AFigureThatReachesThePixelListEndsTheRepeat) {
  struct Case {
    std::vector<int16_t> words;
    int n;
    int16_t repeatReady;
  };
  const Case cases[] = {{sized(640, 200, 8005), 8004, 0}, {sized(8, 2, 5), 4, 1}};
  for (const Case& c : cases) {
    Scenario scenario;
    scenario.write("../home/b/big.fig", textForm(c.words, c.n));
    ProgramRun run(scenario);
    run.start("n");
    run.state().turn.repeatReady = 1;
    run.state().turn.pixelListNext = 7000;
    run.more("{F7} o big.fig{Enter}");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(run.state().copy.copyState, CopyState::attached);
    EXPECT_EQ(run.state().turn.repeatReady, c.repeatReady) << c.words[0];
  }
}

TEST(FigureFileErrors, ACountOf10001FillsTheWholeArrayAndIsTaken) {
  std::vector<int16_t> words(10002, 0);
  words[0] = 6;
  words[1] = 2;
  words[2] = -64;
  Scenario scenario;
  scenario.write("../home/b/full.fig", textForm(words, 10001));
  ASSERT_EQ(scenario.run("n {F7} o full{Enter} {dump d.bin} {state s.json}").status, 0);
  EXPECT_EQ(stateNumber(scenario.state("s.json"), "copyState"), 3);
  EXPECT_EQ(dumpArea(scenario.read("d.bin"), 1, 150, 100, 3, 2), (std::vector<int>{3, 0, 0, 3, 3, 3}));
}

}  // namespace
