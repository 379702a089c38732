// The emulated disks: DOS names that can never reach outside the drive folders, names matched
// without regard to case, the text forms written and read on the file channel, memory images,
// listings, deletion, and failures that leave the user's old files as they were.
#include "platform/disk.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/key_script.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Every entry below `folder`, hidden ones included, as sorted relative paths.
std::vector<std::string> entriesUnder(const fs::path& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    entries.push_back(fs::relative(entry.path(), folder).string());
  // Directory iteration comes in no fixed order, so the paths are sorted before tests compare them
  // with literal lists. The order is by byte, which puts capitals before small letters.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// While it lives, files cannot grow beyond `bytes`: the host refuses the write as a full or
// broken disk would, without the signal that would otherwise end the process.
class FileSizeLimit {
 public:
  // The old limit and the old signal handler are both saved before anything changes. SIGXFSZ is
  // ignored before the limit drops, so there is no moment when an oversized write could end the
  // process.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered; the hard limit stays as it was, so the destructor can raise
    // the soft one again without special rights.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back before the signal handler does, the reverse of the constructor, so the
    // low limit never holds while the signal could still end the process.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
  }
  // The limit and the handler belong to the whole process. A copy would restore them a second
  // time, perhaps while the first object still needs them lowered.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = nullptr;
};

// A machine whose drives are mapped on a fresh home folder with its a and b subfolders. The
// home folder lies inside a folder of its own, so a name that climbed out would show there.
class DiskTest : public ::testing::Test {
 protected:
  DiskTest() {
    // mkdtemp writes the folder's final name over the X's, so the pattern has to be a modifiable
    // string and not a literal or a path.
    std::string pattern = (fs::temp_directory_path() / "merigraf-disk-XXXXXX").string();
    root = mkdtemp(pattern.data());
    home = root / "home";
    fs::create_directories(home / "a");
    fs::create_directories(home / "b");
    // After this the tests find C: at the home folder itself, and A: and B: at its a and b
    // subfolders. A name without a drive letter also lands in the home folder.
    mapStandardDrives(m.disk, home);
  }
  ~DiskTest() override {
    // The overload with an error code does not report a failed removal by throwing, which inside a
    // destructor would end the test program.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }

  // The text appears under its name only when closeAll runs, which also adds the end-of-file byte.
  // That is why a file written with "data" is later expected to hold "data\x1A".
  void writeText(std::string_view name, std::string_view text) {
    openFile(m, name, FileMode::Output);
    printToChannel(m, text);
    closeAll(m);
  }

  // Every item of a file, read as strings until the end of the file.
  std::vector<std::string> itemsOf(std::string_view name) {
    std::vector<std::string> items;
    // The end is tested before each read, because reading at the end raises error 62 instead of
    // giving an empty item.
    openFile(m, name, FileMode::Input);
    while (!endOfFile(m)) items.push_back(readItem(m));
    closeAll(m);
    return items;
  }

  Machine m;
  fs::path root, home;
};

using DiskNames = DiskTest;
using DiskTextFiles = DiskTest;
using DiskReading = DiskTest;
using DiskImages = DiskTest;
using DiskListing = DiskTest;
using DiskDeletion = DiskTest;
using DiskFailures = DiskTest;

// Each name is tried with all four operations that take a file name, since each of them has to
// refuse it with the same error before touching the host. Bad names give 64, device names 52, and
// a good name on an unmapped drive 71.
TEST_F(DiskNames, RefusesEveryNameThatIsNoDosName) {
  struct Case {
    std::string name;
    int16_t error;
  };
  // The limits are eight characters, one dot and three more: "abcdefghi" has nine, "x.abcd" has
  // four after its dot, and "a.b.c" has two dots. The s suffix on "x\0y" keeps the text after the
  // zero byte, which a plain literal would lose.
  const Case cases[] = {
      {"", 64},           {"..", 64},          {"../x", 64},         {"b:..\\x", 64},
      {"b:../../x", 64},  {"a/b", 64},         {"/etc/passwd", 64},  {"c:\\x", 64},
      {"x y", 64},        {"ab\x01", 64},      {"tab\tx", 64},       {"x\0y"s, 64},
      {"caf\xe9", 64},    {"abcdefghi", 64},   {"x.abcd", 64},       {"a.b.c", 64},
      {".fig", 64},       {"b:", 64},          {":x", 64},           {"1:x", 64},
      {"b:x:", 64},       {"x*", 64},          {"x?.fig", 64},       {"COM1:", 52},
      {"SCRN:", 52},      {"kybd:x", 52},      {"z:x", 71},
  };
  const uint8_t image[] = {1, 2, 3};
  for (const Case& c : cases) {
    EXPECT_EQ(errorOf([&] { openFile(m, c.name, FileMode::Output); }), c.error) << c.name;
    EXPECT_EQ(errorOf([&] { openFile(m, c.name, FileMode::Input); }), c.error) << c.name;
    EXPECT_EQ(errorOf([&] { saveImage(m, c.name, image); }), c.error) << c.name;
    EXPECT_EQ(errorOf([&] { deleteFile(m, c.name); }), c.error) << c.name;
    // A refused open must leave the channel closed, or the open for the next case would fail with
    // 55 for being open already and hide the result under test.
    EXPECT_EQ(m.disk.channel.kind, ChannelKind::Closed) << c.name;
  }
  // The listing starts at root, one level above the home folder, so a file made by a name such as
  // "../x" would be seen.
  EXPECT_EQ(entriesUnder(root), (std::vector<std::string>{"home", "home/a", "home/b"}));
}

TEST_F(DiskNames, AcceptsEveryDosNameAndKeepsItAsTyped) {
  struct Case {
    std::string typed, hostPath;
  };
  // The second and third names fix the drive folders, and "a:ABCDEFGH.XYZ" uses the full eight and
  // three characters. A dot with nothing after it is dropped, so "b:plain." becomes the host file
  // "plain".
  const Case cases[] = {
      {"x", "x"},
      {"C:Top", "Top"},
      {"a:ABCDEFGH.XYZ", "a/ABCDEFGH.XYZ"},
      {"B:$%'-_@{}.~`!", "b/$%'-_@{}.~`!"},
      {"b:#()&^", "b/#()&^"},
      {"b:1.2", "b/1.2"},
      {"b:plain.", "b/plain"},
  };
  for (const Case& c : cases) {
    writeText(c.typed, "data");
    EXPECT_EQ(fileBytes(home / c.hostPath), "data\x1A") << c.typed;
  }
}

TEST_F(DiskNames, MatchesNamesWithoutRegardToCase) {
  // The host file has mixed case and the test asks for it in small letters, so on a host that
  // tells case apart the lookup has to search the folder instead of opening the name directly.
  putFile(home / "b" / "House.FIG", "old");
  openFile(m, "b:house.fig", FileMode::Input);
  EXPECT_EQ(readLineItem(m), "old");
  closeAll(m);

  // Writing to a name that exists in another case replaces that file and keeps the host's
  // spelling, so House.FIG stays and no HOUSE.fig appears beside it. A new name keeps the case it
  // was typed in.
  writeText("B:HOUSE.fig", "new");
  writeText("b:New.Fig", "other");
  EXPECT_EQ(entriesUnder(home / "b"), (std::vector<std::string>{"House.FIG", "New.Fig"}));
  EXPECT_EQ(fileBytes(home / "b" / "House.FIG"), "new\x1A");
}

// Two names name one file when they end in the same folder under the same name, letter case
// aside, whether or not the file exists yet.
TEST_F(DiskNames, TellWhetherTwoNamesNameOneFile) {
  m.disk.drives['E'] = home;  // a second letter for the home folder
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  // Drives count by their folder and not their letter, so e: and c: agree here while a: and c: do
  // not. A name that could not be opened matches nothing, not even itself: "xyzwrkspc" is nine
  // characters long, "c:../vesk.dft" is no DOS name, and d: is not mapped.
  const Case cases[] = {
      {"vesk.dft", "C:VESK.DFT", true}, {"e:Vesk.Dft", "c:vesk.dft", true}, {"c:vesk.", "C:vesk", true},
      {"b:wrkspc.scn", "B:WRKSPC.SCN", true}, {"a:vesk.dft", "c:vesk.dft", false},
      {"c:vesk.dfx", "c:vesk.dft", false}, {"d:vesk.dft", "c:vesk.dft", false},
      {"c:../vesk.dft", "c:vesk.dft", false}, {"xyzwrkspc.scn", "xyzwrkspc.scn", false},
  };
  for (const Case& c : cases) EXPECT_EQ(namesSameFile(m, c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST_F(DiskNames, UnmappedDrivesAndMissingDriveFoldersAreNotReady) {
  // The mapping of A: stays in the machine while its folder goes, so "a:x" tests a mapped drive
  // without a folder and "d:x" a drive that was never mapped.
  fs::remove(home / "a");
  for (std::string_view name : {"a:x", "d:x"}) {
    EXPECT_EQ(errorOf([&] { openFile(m, name, FileMode::Output); }), 71) << name;
    EXPECT_EQ(errorOf([&] { openFile(m, name, FileMode::Input); }), 71) << name;
    // The first two characters are the drive, so "a:x" is listed as "a:*.*".
    EXPECT_EQ(errorOf([&] { listFiles(m, std::string(name.substr(0, 2)) + "*.*"); }), 71) << name;
  }
  // A refused write must not bring the missing drive folder back.
  EXPECT_FALSE(fs::exists(home / "a"));
}

TEST_F(DiskTextFiles, WritesTheWriteAndPrintFormsAndEndsWithOneEndOfFileByte) {
  openFile(m, "b:sizes.txt", FileMode::Output);
  // Items are separated by commas, strings are put in quotes, and a whole number such as 5.0 loses
  // its decimal point. Each call ends its line with CR LF, so the call with no items writes an
  // empty line.
  writeItems(m, {2.5f, "ft"s, 5.0f});
  writeItems(m, {-4.0f, "a b,c"s});
  writeItems(m, {});
  printToChannel(m, "x");
  // Zones start at columns 1, 15, 29 and 43. The "x" leaves the column at 2, so 13 blanks lead to
  // column 15.
  printZoneToChannel(m);
  printToChannel(m, "thirteen-long");  // from column 15 to column 28
  printZoneToChannel(m);               // one blank to column 29
  printZoneToChannel(m);               // a whole zone to column 43
  printToChannel(m, "y");
  endPrintStatement(m);
  // Counting starts again at column 1 after the line end, so this writes 14 blanks. Had the column
  // carried on from before the "y", the number would differ.
  printZoneToChannel(m);  // a line end starts the zones again
  printToChannel(m, "z");
  closeAll(m);
  EXPECT_EQ(fileBytes(home / "b" / "sizes.txt"),
            "2.5,\"ft\",5\r\n-4,\"a b,c\"\r\n\r\n"
            "x" + std::string(13, ' ') + "thirteen-long" + " " + std::string(14, ' ') + "y\r\n" +
                std::string(14, ' ') + "z\x1A");
}

TEST_F(DiskTextFiles, AnEmptyFileIsOnlyItsEndOfFileByte) {
  openFile(m, "b:empty", FileMode::Output);
  // The end byte is written on closing even when nothing was printed, so an empty file is one byte
  // long and not zero.
  closeAll(m);
  EXPECT_EQ(fileBytes(home / "b" / "empty"), "\x1A");
}

TEST_F(DiskTextFiles, TheOldFileStaysUntilTheNewOneIsClosed) {
  putFile(home / "b" / "keep.txt", "old");
  openFile(m, "b:keep.txt", FileMode::Output);
  printToChannel(m, "new");
  // While the channel is open, the name still gives the old contents. The listing after closing
  // shows that nothing else is left in the folder once the new file has taken the name.
  EXPECT_EQ(fileBytes(home / "b" / "keep.txt"), "old");
  closeAll(m);
  EXPECT_EQ(fileBytes(home / "b" / "keep.txt"), "new\x1A");
  EXPECT_EQ(entriesUnder(home / "b"), std::vector<std::string>{"keep.txt"});
}

TEST_F(DiskTextFiles, AFailedWriteLeavesTheOldFileAndNoStrayFile) {
  struct Case {
    const char* what;
    std::string text;
    int16_t errorOnWrite, errorOnClose;
  };
  // A short text fails only when it is flushed on closing; a long one fails on the write.
  const Case cases[] = {{"short", std::string(100, 's'), noError, 57},
                        {"long", std::string(100000, 'l'), 57, noError}};
  for (const Case& c : cases) {
    putFile(home / "b" / "keep.txt", "old");
    openFile(m, "b:keep.txt", FileMode::Output);
    // The errors are kept outside the block so that the limit is lifted before the checks run. It
    // holds for the whole process and would also strike the test's own files and output.
    int16_t writeError, closeError;
    {
      FileSizeLimit limit(10);
      writeError = errorOf([&] { printToChannel(m, c.text); });
      closeError = errorOf([&] { closeAll(m); });
    }
    EXPECT_EQ(writeError, c.errorOnWrite) << c.what;
    EXPECT_EQ(closeError, c.errorOnClose) << c.what;
    EXPECT_EQ(m.disk.channel.kind, ChannelKind::Closed) << c.what;
    // Neither the old contents nor the folder may show a trace of the failed write, whether it
    // failed early or at closing.
    EXPECT_EQ(fileBytes(home / "b" / "keep.txt"), "old") << c.what;
    EXPECT_EQ(entriesUnder(home / "b"), std::vector<std::string>{"keep.txt"}) << c.what;
  }
}

TEST_F(DiskTextFiles, TheChannelRefusesWhatItsStateDoesNotAllow) {
  // With nothing open, reading, writing and asking for the end all give 52. A second open gives
  // 55, and using an open channel in the wrong direction gives 54.
  EXPECT_EQ(errorOf([&] { readItem(m); }), 52);
  EXPECT_EQ(errorOf([&] { printToChannel(m, "x"); }), 52);
  EXPECT_EQ(errorOf([&] { endOfFile(m); }), 52);
  openFile(m, "b:out", FileMode::Output);
  EXPECT_EQ(errorOf([&] { openFile(m, "b:other", FileMode::Output); }), 55);
  // The answer 54 and not 52 also shows that the refused second open left the first file open.
  EXPECT_EQ(errorOf([&] { readLineItem(m); }), 54);
  closeAll(m);
  openFile(m, "b:out", FileMode::Input);
  EXPECT_EQ(errorOf([&] { writeItems(m, {1.0f}); }), 54);
  closeAll(m);
  // The file was opened for output and then for input without any successful print, so it must
  // hold only the end byte that closing added.
  EXPECT_EQ(fileBytes(home / "b" / "out"), "\x1A");
}

TEST_F(DiskReading, ReadsStringItemsAsTheyWereWritten) {
  struct Case {
    std::string bytes;
    std::vector<std::string> items;
  };
  // Blanks before an item are skipped, and a comma or a line end closes it. Inside quotes both are
  // kept. A closing quote ends the item at once, so "ab""cd" is two items and not one with a quote
  // in it. Zero bytes are dropped, and 0x1A ends the file even when text follows.
  const Case cases[] = {
      {"  abc,  def\r\nghi", {"abc", "def", "ghi"}},
      {"\"a, b\r\nc\"  ,next\r\n", {"a, b\r\nc", "next"}},
      {"\"ab\"\"cd\"", {"ab", "cd"}},
      {"\"ab\"  x\r\n", {"ab", "x"}},
      {"\"q\"\r\n\"r\"\n", {"q", "r"}},
      {"one\ntwo\n", {"one", "two"}},
      {",\r\n", {"", ""}},
      {"a\0b,\"c\0d\"\x1A"s, {"ab", "cd"}},
      {"ab\x1A,cd\r\n", {"ab"}},
      {std::string(300, 'x'), {std::string(255, 'x'), std::string(45, 'x')}},
  };
  for (const Case& c : cases) {
    putFile(home / "b" / "items", c.bytes);
    EXPECT_EQ(itemsOf("b:items"), c.items) << c.bytes;
  }
}

TEST_F(DiskReading, AQuotedItemStopsAfter255Bytes) {
  putFile(home / "b" / "long", "\"" + std::string(300, 'q') + "\"");
  openFile(m, "b:long", FileMode::Input);
  // The 255-byte limit holds inside quotes too, where the item stops although its closing quote
  // has not been reached.
  EXPECT_EQ(readItem(m), std::string(255, 'q'));
}

TEST_F(DiskReading, ReadsNumbersAndStringsWrittenTogether) {
  openFile(m, "b:mixed", FileMode::Output);
  writeItems(m, {2.5f, "ft, in"s, -5.0f});
  closeAll(m);
  // Blanks and line ends before a number are skipped, and a blank, a comma or a line end may
  // follow it. The file gives -4, 7, 100 and 3, the last without a line end.
  putFile(home / "b" / "numbers", " \r\n  -4 7,1E2\n\n3");

  openFile(m, "b:mixed", FileMode::Input);
  EXPECT_EQ(readNumberItem(m), 2.5);
  EXPECT_EQ(readItem(m), "ft, in");
  EXPECT_EQ(readNumberItem(m), -5.0);
  // Reading the last number also takes the line end after it, so only the 0x1A remains, and that
  // counts as the end of the file.
  EXPECT_TRUE(endOfFile(m));
  closeAll(m);

  openFile(m, "b:numbers", FileMode::Input);
  for (double expected : {-4.0, 7.0, 100.0, 3.0}) EXPECT_EQ(readNumberItem(m), expected);
  EXPECT_TRUE(endOfFile(m));
}

TEST_F(DiskReading, NumbersSkipLineEndsSoTrailingBlankLinesEndTheFile) {
  putFile(home / "b" / "numbers", "5\r\n\r\n\x1A");
  openFile(m, "b:numbers", FileMode::Input);
  EXPECT_EQ(readNumberItem(m), 5.0);
  // After the 5 a blank line still stands before the end byte, so the end is not reported yet. The
  // next number read skips that line, meets the end and fails with 62, so a loop that only tests
  // endOfFile is not enough for such a file.
  EXPECT_FALSE(endOfFile(m));
  EXPECT_EQ(errorOf([&] { readNumberItem(m); }), 62);
}

TEST_F(DiskReading, ReadsLinesVerbatim) {
  // Lines keep their quotes, commas and trailing blanks, and an empty line is an empty string. CR
  // LF and a bare LF both end a line, and the last line needs no ending.
  putFile(home / "b" / "lines", "a, \"b\"  \r\n\r\nnext\nlast");
  openFile(m, "b:lines", FileMode::Input);
  for (std::string expected : {"a, \"b\"  ", "", "next", "last"}) EXPECT_EQ(readLineItem(m), expected);
  EXPECT_TRUE(endOfFile(m));
  EXPECT_EQ(errorOf([&] { readLineItem(m); }), 62);
}

TEST_F(DiskReading, ReadingPastTheEndIsAnError) {
  const std::function<void(Machine&)> reads[] = {[](Machine& machine) { readItem(machine); },
                                                 [](Machine& machine) { readNumberItem(machine); },
                                                 [](Machine& machine) { readLineItem(machine); }};
  // The second text is written as two literals because "abc" would otherwise be taken as more hex
  // digits of the escape. Its letters lie behind the end byte and must never be read.
  for (std::string bytes : {"", "\x1A" "abc"}) {
    putFile(home / "b" / "short", bytes);
    for (const auto& read : reads) {
      // The file is opened again for each reader, so that every reader meets the end on a fresh
      // channel and not after another's failure.
      openFile(m, "b:short", FileMode::Input);
      EXPECT_TRUE(endOfFile(m)) << bytes;
      EXPECT_EQ(errorOf([&] { read(m); }), 62) << bytes;
      closeAll(m);
    }
  }
}

// What a reader names when an item is wrong: the line where that item began, whatever line ends
// the file uses, and the line after the last when the file ended before it.
TEST_F(DiskReading, TellsTheLineWhereTheLastItemBegan) {
  putFile(home / "b" / "lines", " a,b\r\n\r\n  \"c\r\nd\"\ne\rf\r\n\r\n");
  openFile(m, "b:lines", FileMode::Input);
  for (int expected : {1, 1, 2, 3, 5, 6}) {
    readItem(m);
    EXPECT_EQ(itemLine(m), expected);
  }
  EXPECT_EQ(errorOf([&] { readNumberItem(m); }), 62);
  EXPECT_EQ(itemLine(m), 8);
  closeAll(m);

  putFile(home / "b" / "lines", "one\r\ntwo");
  openFile(m, "b:lines", FileMode::Input);
  readLineItem(m);
  readLineItem(m);
  EXPECT_EQ(itemLine(m), 2);
  EXPECT_EQ(errorOf([&] { readLineItem(m); }), 62);
  EXPECT_EQ(itemLine(m), 2);
}

TEST_F(DiskReading, AMissingFileIsNotFound) {
  EXPECT_EQ(errorOf([&] { openFile(m, "b:missing", FileMode::Input); }), 53);
  // The failed open must not leave the channel half open.
  EXPECT_EQ(m.disk.channel.kind, ChannelKind::Closed);
}

// A screen whose every byte differs from its neighbours', the spare stretches of each half
// included.
std::vector<uint8_t> screenPattern() {
  std::vector<uint8_t> screen(16384);
  // Neighbouring bytes differ by 7 or 8. Without the i / 256 term the pattern would repeat every
  // 256 bytes, and data moved by a whole such stretch would go unnoticed.
  for (size_t i = 0; i < screen.size(); ++i) screen[i] = uint8_t(i * 7 + i / 256 + 3);
  return screen;
}

TEST_F(DiskImages, ASavedScreenHasItsHeaderAndEndByteAndLoadsBackWhole) {
  const std::vector<uint8_t> screen = screenPattern();
  saveImage(m, "b:Pic.scr", screen);
  const std::string bytes = fileBytes(home / "b" / "Pic.scr");
  // Seven header bytes, 16384 bytes of screen and one end byte make 16392.
  ASSERT_EQ(bytes.size(), 16392u);
  // The header is the marker 0xFD followed by three words, low byte first: segment 0xB800, offset
  // 0 and length 0x4000, which is 16384.
  EXPECT_EQ(bytes.substr(0, 7), "\xFD\x00\xB8\x00\x00\x00\x40"s);
  EXPECT_EQ(bytes.back(), '\x1A');
  EXPECT_EQ(bytes.substr(7, screen.size()), std::string(screen.begin(), screen.end()));

  std::vector<uint8_t> loaded(16384, 0);
  EXPECT_EQ(loadImage(m, "B:PIC.SCR", loaded), 16384u);
  EXPECT_EQ(loaded, screen);
}

TEST_F(DiskImages, KeepsTheGivenSegmentAndOffsetAndReplacesAnOldImage) {
  putFile(home / "b" / "part.img", "old");
  const uint8_t data[] = {9, 8};
  saveImage(m, "b:PART.IMG", data, 0x1234, 0xABCD);
  // Segment 0x1234 is stored as 34 12, offset 0xABCD as CD AB and the length 2 as 02 00; then come
  // the two data bytes and the end byte.
  EXPECT_EQ(fileBytes(home / "b" / "part.img"), "\xFD\x34\x12\xCD\xAB\x02\x00\x09\x08\x1A"s);
  EXPECT_EQ(entriesUnder(home / "b"), std::vector<std::string>{"part.img"});
}

TEST_F(DiskImages, LoadsImagesWithoutEndByteWhateverTheirSegment) {
  // The length word says 3 and exactly three bytes follow, with no 0x1A behind them. The literal
  // is split so that "abc" is not read as part of the last hex escape.
  putFile(home / "b" / "bare", "\xFD\x34\x12\x78\x56\x03\x00" "abc"s);
  // The filler 0x55 shows that bytes beyond the image's own length are left alone when the
  // destination is larger.
  std::vector<uint8_t> destination(6, 0x55);
  EXPECT_EQ(loadImage(m, "b:bare", destination), 3u);
  EXPECT_EQ(destination, (std::vector<uint8_t>{'a', 'b', 'c', 0x55, 0x55, 0x55}));
}

TEST_F(DiskImages, RefusesBadImagesAndLeavesTheDestinationUntouched) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The destination has four bytes. An image that declares five is refused even when all five are
  // present, so nothing is cut to fit. Bad contents give 54, while a missing file gives 53.
  const Case cases[] = {
      {"no marker", "\xFE\x00\xB8\x00\x00\x02\x00" "ab"s},
      {"shorter than its length", "\xFD\x00\xB8\x00\x00\x05\x00" "abcd"s},
      {"larger than the destination", "\xFD\x00\xB8\x00\x00\x05\x00" "abcde"s},
      {"no whole header", "\xFD\x00\xB8"s},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    putFile(home / "b" / "bad", c.bytes);
    std::vector<uint8_t> destination(4, 0x55);
    EXPECT_EQ(errorOf([&] { loadImage(m, "b:bad", destination); }), 54) << c.what;
    EXPECT_EQ(destination, std::vector<uint8_t>(4, 0x55)) << c.what;
  }
  std::vector<uint8_t> destination(4);
  EXPECT_EQ(errorOf([&] { loadImage(m, "b:missing", destination); }), 53);
}

TEST_F(DiskImages, AFailedSaveLeavesTheOldImageAndNoStrayFile) {
  putFile(home / "b" / "pic", "old");
  const std::vector<uint8_t> screen = screenPattern();
  int16_t error;
  {
    // The image needs 16392 bytes, so a limit of 100 makes the save fail partway.
    FileSizeLimit limit(100);
    error = errorOf([&] { saveImage(m, "b:pic", screen); });
  }
  EXPECT_EQ(error, 57);
  EXPECT_EQ(fileBytes(home / "b" / "pic"), "old");
  EXPECT_EQ(entriesUnder(home / "b"), std::vector<std::string>{"pic"});
}

// The rows of the screen text that show something.
std::vector<std::string> shownRows(const Machine& m) {
  std::vector<std::string> rows;
  std::istringstream lines(screenText(m));
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) rows.push_back(line);
  return rows;
}

TEST_F(DiskListing, ListsTheMatchingNamesSeveralToARow) {
  // The last two names are on the host but are no DOS names, one too long and one with two dots,
  // so no pattern may list them. The folder dir.fig is left out as well.
  for (const char* name : {"House.FIG", "tree.fig", "CAR.FIG", "notes.txt", "x", "toolongname.fig",
                           "a.b.fig"})
    putFile(home / "b" / name, "");
  fs::create_directory(home / "b" / "dir.fig");
  struct Case {
    std::string pattern;
    std::vector<std::string> rows;
  };
  // A question mark matches one character and a star any run. "b:*" has no dot and finds only the
  // name without an extension, while "*.*" finds that one too. Each name takes 13 columns, the
  // twelve of the longest DOS name and a blank.
  const Case cases[] = {
      {"b:*.fig", {"CAR.FIG      House.FIG    tree.fig"}},
      {"B:H?USE.F*", {"House.FIG"}},
      {"b:t???.*", {"tree.fig"}},
      {"b:*", {"x"}},
      {"b:*.*", {"CAR.FIG      House.FIG    notes.txt    tree.fig     x"}},
  };
  for (const Case& c : cases) {
    // Setting the mode clears the screen, so the rows of the case before do not count again.
    setScreenMode(m, 2);
    listFiles(m, c.pattern);
    EXPECT_EQ(shownRows(m), c.rows) << c.pattern;
  }
}

TEST_F(DiskListing, StartsANewRowWhenARowIsFull) {
  for (char letter = 'a'; letter <= 'h'; ++letter) putFile(home / "b" / (letter + ".pic"s), "");
  setScreenMode(m, 2);
  listFiles(m, "b:*.pic");
  // Six names of 13 columns take 78 of the 80 columns, so the seventh starts a new row. The
  // listing ends its last row, which leaves the cursor at the start of row 3.
  EXPECT_EQ(shownRows(m), (std::vector<std::string>{
                              "a.pic        b.pic        c.pic        d.pic        e.pic        f.pic",
                              "g.pic        h.pic"}));
  EXPECT_EQ(m.display.textRow, 3);
  EXPECT_EQ(m.display.textColumn, 1);
}

TEST_F(DiskListing, NoMatchIsFileNotFound) {
  putFile(home / "b" / "house.fig", "");
  setScreenMode(m, 2);
  EXPECT_EQ(errorOf([&] { listFiles(m, "b:*.bmp"); }), 53);
  // An empty folder is treated like a pattern without a match, while a pattern that is no DOS name
  // gives 64. None of the three may print anything.
  EXPECT_EQ(errorOf([&] { listFiles(m, "a:*.*"); }), 53);
  EXPECT_EQ(errorOf([&] { listFiles(m, "b:../*.*"); }), 64);
  EXPECT_TRUE(shownRows(m).empty());
}

TEST_F(DiskDeletion, DeletesTheFileWhateverItsCase) {
  putFile(home / "b" / "House.FIG", "");
  putFile(home / "b" / "keep", "");
  deleteFile(m, "b:HOUSE.fig");
  EXPECT_EQ(entriesUnder(home / "b"), std::vector<std::string>{"keep"});
  // The second attempt shows that the file is really gone, and that deleting a missing file is an
  // error.
  EXPECT_EQ(errorOf([&] { deleteFile(m, "b:house.fig"); }), 53);
}

// A full disk still lets the user delete files to make room; a write-protected one does not.
TEST_F(DiskDeletion, AFullDiskAllowsDeletingAProtectedOneDoesNot) {
  struct Case {
    DriveFaults faults;
    int16_t error;
    bool kept;
  };
  const Case cases[] = {{{.full = true}, noError, false},
                        {{.writeProtected = true}, 70, true},
                        {{.notReady = true}, 71, true}};
  for (const Case& c : cases) {
    putFile(home / "b" / "old", "");
    // Faults are kept under the capital drive letter, although the names in these calls use a
    // small one.
    m.disk.faults['B'] = c.faults;
    EXPECT_EQ(errorOf([&] { deleteFile(m, "b:old"); }), c.error);
    EXPECT_EQ(fs::exists(home / "b" / "old"), c.kept);
  }
}

TEST_F(DiskFailures, DriveFaultsRefuseWritesAndLeaveEveryFileAsItWas) {
  struct Case {
    DriveFaults faults;
    int16_t error;
    bool readable;
  };
  const Case cases[] = {{{.full = true}, 61, true},
                        {{.writeProtected = true}, 70, true},
                        {{.notReady = true}, 71, false}};
  const uint8_t image[] = {1, 2, 3};
  putFile(home / "b" / "old.txt", "old\r\n");
  // The image and the text file are made before any fault is set, so there is something on the
  // drive to protect.
  saveImage(m, "b:old.img", image);
  const std::string oldImage = fileBytes(home / "b" / "old.img");
  for (const Case& c : cases) {
    m.disk.faults['B'] = c.faults;
    // The first open names an existing file in another case and the second a new file. Both must
    // be refused at the open itself, before any text is printed.
    EXPECT_EQ(errorOf([&] { openFile(m, "b:OLD.TXT", FileMode::Output); }), c.error);
    EXPECT_EQ(errorOf([&] { openFile(m, "b:new.txt", FileMode::Output); }), c.error);
    EXPECT_EQ(errorOf([&] { saveImage(m, "b:old.img", image); }), c.error);
    EXPECT_EQ(m.disk.channel.kind, ChannelKind::Closed);

    const int16_t readError = c.readable ? noError : 71;
    EXPECT_EQ(errorOf([&] { openFile(m, "b:old.txt", FileMode::Input); }), readError);
    // For the fault that also stops reading, the open has failed and there is nothing to close;
    // for the others this frees the channel for the write to A: below.
    closeAll(m);
    std::vector<uint8_t> loaded(3);
    EXPECT_EQ(errorOf([&] { loadImage(m, "b:old.img", loaded); }), readError);
    EXPECT_EQ(errorOf([&] { listFiles(m, "b:*.*"); }), readError);

    // A fault belongs to one drive, so writing to A: has to work while B: refuses.
    writeText("a:other", "a is fine");
    EXPECT_EQ(fileBytes(home / "a" / "other"), "a is fine\x1A");
  }
  // The listing shows that none of the refused opens created new.txt or left a partial file
  // behind.
  EXPECT_EQ(entriesUnder(home / "b"), (std::vector<std::string>{"old.img", "old.txt"}));
  EXPECT_EQ(fileBytes(home / "b" / "old.txt"), "old\r\n");
  EXPECT_EQ(fileBytes(home / "b" / "old.img"), oldImage);
}

// The host running out of file handles is no fault of the emulated disk: a plain disk error.
TEST_F(DiskFailures, OtherHostFailuresAreDiskErrors) {
  putFile(home / "b" / "old.txt", "old");
  // open gives the lowest free descriptor. With 0 to 5 in use it returns 6, and a limit of 6 then
  // allows only 0 to 5, so the next open in this process must fail.
  const int lowestFree = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(lowestFree, 0);
  ::close(lowestFree);
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  rlimit limit = saved;
  limit.rlim_cur = rlim_t(lowestFree);
  setrlimit(RLIMIT_NOFILE, &limit);
  const int16_t readError = errorOf([&] { openFile(m, "b:old.txt", FileMode::Input); });
  const int16_t writeError = errorOf([&] { openFile(m, "b:new.txt", FileMode::Output); });
  // The limit is restored before the checks, because listing the folder needs a descriptor of its
  // own.
  setrlimit(RLIMIT_NOFILE, &saved);
  // The file exists, so the failed open must not be taken for a missing file, which would be 53.
  EXPECT_EQ(readError, 57);
  EXPECT_EQ(writeError, 57);
  EXPECT_EQ(entriesUnder(home / "b"), std::vector<std::string>{"old.txt"});
}

}  // namespace
