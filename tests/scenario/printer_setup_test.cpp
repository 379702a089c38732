// Whole-program sessions of the printer set-up (F3): describing a printer and finding its table
// byte for byte, the questions that are asked again, the listing that stops at a gap, choosing
// and saving the default printer, reviewing a table, and the failures the error trap reports.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "program_run.h"
#include "scenario.h"

namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

// A typed answer: blanks are keys of their own in a key script.
std::string typed(const std::string& text) {
  // "27 15" becomes "27{Space}15". Everything but a blank passes unchanged, so key names in braces
  // may stand inside an answer.
  std::string keys;
  for (char c : text) keys += c == ' ' ? "{Space}" : std::string(1, c);
  return keys;
}

// An empty text leaves a bare Enter, which is how a code list is answered with no codes.
std::string answer(const std::string& text) { return typed(text) + "{Enter} "; }

// A complete set of answers for the add dialogue. A test changes the one field it is about and
// leaves the rest valid, so that nothing else can stop the dialogue.
struct PrinterAnswers {
  std::string name = "DESK", lineFeed = "13", width = "80";
  // Two lists make one pitch field, in the order 17, 12 and 10 cpi: "27 15" and "27 65 10" are
  // joined to 27 15 27 65 10. The last two are empty, so this printer has no codes for 10 cpi.
  std::string codes[6] = {"27 15", "27 65 10", "27 58", "27 65 12", "", ""};
  std::string number = "2";
};

// The add dialogue from the command loop, every question answered once.
std::string addPrinter(const PrinterAnswers& a) {
  // The answers must follow the order of the questions: name, line feed, width, six code lists,
  // number. The y accepts the first question, where n would go back to the option line.
  std::string keys = "{F3} a y " + answer(a.name) + answer(a.lineFeed) + answer(a.width);
  for (const std::string& codes : a.codes) keys += answer(codes);
  return keys + answer(a.number);
}

// The literal is split before each A because a hex escape would take that letter as one more
// digit. The s suffix keeps the two NUL bytes, one for each empty code list, at which a plain C
// string would end.
const std::string deskTable =
    "\"DESK\"\"13\"\"80\"\"\x1b\x0f\x1b" "A\n\"\"\x1b:\x1b" "A\x0c\"\"\0\0\"\r\n\x1a"s;
// The default file while printer 1 is in use, the number with a blank on either side. Tests
// compare against it to show that the file was left alone.
const std::string printerOneDefault = " 1 \r\n\x1a";

// Binary mode keeps the carriage returns and the closing 1A byte as they are. A file that cannot
// be opened reads as an empty string, so the comparison fails instead of throwing.
std::string readBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// The stream is a temporary, closed at the end of the statement, so the file is complete before
// the program reads it.
void writeBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The dialogues in 80 columns, where their long lines are not broken.
void useEightyColumns(const Scenario& scenario) { scenario.setDefault(1, "\"h\""); }

// The search goes on one character after each match, so matches that overlap are counted too.
size_t count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(PrinterAdd, TheDeskPrinterIsWrittenByteForByteAndReadsBackWithoutItsEmptyPitch) {
  Scenario scenario;
  // One session adds the printer, reviews it with 0 for the current one, and leaves. A state is
  // written after each step, because the final state alone could not show the earlier ones.
  ASSERT_EQ(scenario.run("n " + addPrinter({}) + "{state added.json} r y " + answer("0") +
                         "{text review.txt} {state reviewed.json} e {state left.json}")
                .status,
            0);
  // the shipped table of printer 2 is replaced under its own name
  EXPECT_EQ(readBytes(scenario.home / "prntr2.tbl"), deskTable);
  // A printer without a table gets a new file in capitals, such as PRNTR3.tbl. One here would mean
  // that the existing lower-case name had been missed.
  EXPECT_FALSE(fs::exists(scenario.home / "PRNTR2.tbl"));
  EXPECT_EQ(readBytes(scenario.home / "mergf.dft"), printerOneDefault);  // not saved as the default

  const std::string added = scenario.state("added.json");
  // The added printer becomes the current one although the default file still names printer 1.
  EXPECT_EQ(stateNumber(added, "printerNumber"), 2);
  EXPECT_EQ(stateNumber(added, "activeFunction"), 3);
  const auto review = scenario.textRows("review.txt");
  EXPECT_EQ(review[0], "Enter printer number to review? 0");
  EXPECT_EQ(review[1], "Current printer is DESK");
  EXPECT_EQ(review[2], "Code for line feed carriage return is 13");
  EXPECT_EQ(review[4], "Printer width is 80 columns at 10 cpi");
  EXPECT_EQ(review[5], "Code for 17 cpi is  27  15  27  65  10");
  // Both lists of the pitch appear as one run of codes, since the table keeps no border between
  // them.
  EXPECT_EQ(review[6], "Code for 12 cpi is  27  58  27  65  12");
  EXPECT_EQ(review[7], "Code for 10 cpi is");
  // Rows count from 0, so index 24 is row 25, the line of the options.
  EXPECT_EQ(review[24].substr(0, 13), "SETUP:r s a e");
  EXPECT_EQ(stateText(scenario.state("reviewed.json"), "printerName"), "DESK");
  // The state holds the third pitch as an empty string: the two NUL bytes in the file stand for no
  // codes and are not read back as codes.
  EXPECT_NE(scenario.state("reviewed.json").find("\"pitchCodes\":[\"\\u001b\\u000f\\u001bA\\u000a\","
                                                 "\"\\u001b:\\u001bA\\u000c\",\"\"]"),
            std::string::npos);
  EXPECT_EQ(stateNumber(scenario.state("left.json"), "activeFunction"), 0);
}

TEST(PrinterAdd, TheWidthMustRoundTo80Or132AndIsKeptAsTyped) {
  const struct {
    std::string answers;
    std::string widthText;
    // How often the width is asked: once for each refused answer and once for the accepted one.
    // 80.5 rounds to 81 and is refused, while 79.5 rounds to 80 and passes.
    size_t questions;
  } cases[] = {
      {answer("100") + answer("132"), "132", 2},
      {answer("80"), "80", 1},
      {answer("80.4"), "80.4", 1},
      {answer("80.5") + answer("x") + answer("1e30") + answer("79.5"), "79.5", 4},
  };
  for (const auto& c : cases) {
    Scenario scenario;
    useEightyColumns(scenario);
    ProgramRun run(scenario);
    // The six bare Enters leave every code list empty, which gives two NUL bytes in each of the
    // three pitch fields expected below.
    run.start("n {F3} a y " + answer("P") + answer("13") + c.answers + "{Enter}{Enter}{Enter}{Enter}" +
              "{Enter}{Enter}" + answer("3"));
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(run.state().printerSetup.widthText, c.widthText);
    EXPECT_EQ(count(run.text(), "wide at 10 cpi?"), c.questions) << c.answers;
    // The table must hold the text typed and not the rounded number: 79.5 stays 79.5.
    EXPECT_EQ(readBytes(scenario.home / "PRNTR3.tbl"),
              "\"P\"\"13\"\"" + c.widthText + "\"\"\0\0\"\"\0\0\"\"\0\0\"\r\n\x1a"s);
  }
}

// The line feed must name a byte, a number that rounds to 0..255: any other answer is asked again.
TEST(PrinterAdd, TheLineFeedMustNameAByteAndIsKeptAsTyped) {
  const struct {
    std::string answers;
    std::string lineFeedText;
    size_t questions;
  } cases[] = {
      {answer("13"), "13", 1},
      {answer("255.4"), "255.4", 1},
      {answer("1e39") + answer("256") + answer("-1") + answer("x13") + answer("") + answer("0"), "0", 6},
  };
  for (const auto& c : cases) {
    Scenario scenario;
    useEightyColumns(scenario);
    ProgramRun run(scenario);
    run.start("n {F3} a y " + answer("P") + c.answers + "{text asked.txt} " + answer("80") +
              "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" + answer("3"));
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(count(scenario.read("asked.txt"), "Enter decimal equivalent for linefeed"), c.questions) << c.answers;
    EXPECT_EQ(readBytes(scenario.home / "PRNTR3.tbl"),
              "\"P\"\"" + c.lineFeedText + "\"\"80\"\"\0\0\"\"\0\0\"\"\0\0\"\r\n\x1a"s);
  }
}

// The print-screen key pressed twice where the line feed 1e39 was typed, on the whole program with
// its paper printer: the answer is asked again, and both screens are printed.
TEST(PrinterAdd, PrintScreensAtTheLineFeedQuestionLeaveTheDialogueGoing) {
  Scenario scenario;
  const RunResult result = scenario.run(
      "n {F6} t Kept{Enter} y {F3} a y {Enter} 1e39{Enter} {PrtSc} {PrtSc} " + answer("13") + answer("80") +
      "{Enter}{Enter}{Enter}{Enter}{Enter}{Enter}" + answer("3") + "e {text t.txt}");
  ASSERT_EQ(result.status, 0) << result.errors;
  EXPECT_TRUE(fs::exists(scenario.home / "printer" / "job-0001.prn"));
  EXPECT_TRUE(fs::exists(scenario.home / "printer" / "job-0002.prn"));
  EXPECT_TRUE(readBytes(scenario.home / "PRNTR3.tbl").starts_with("\"\"\"13\"\"80\""));
  const std::vector<std::string> rows = scenario.textRows("t.txt");
  EXPECT_NE(rows[12].find("Kept"), std::string::npos);
  EXPECT_EQ(rows[24].substr(0, 11), "CURSOR MODE");
}

TEST(PrinterAdd, OnlyTheNumbersOneToNineDesignateAPrinter) {
  Scenario scenario;
  useEightyColumns(scenario);
  ProgramRun run(scenario);
  PrinterAnswers a;
  // Four answers in one field. typed turns the blanks between them into keys, so 10, -1 and 9 are
  // entered with a leading blank and must still be read as numbers.
  a.number = "0{Enter} 10{Enter} -1{Enter} 9";
  run.start("n " + addPrinter(a));
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(count(run.text(), "Only nine printer types can be saved. Select number 1-9"), 3u);
  EXPECT_EQ(run.state().printerNumber, 9);
  EXPECT_EQ(readBytes(scenario.home / "PRNTR9.tbl"), deskTable);
  // The numbers refused on the way to 9 must not have touched another printer's table.
  EXPECT_EQ(readBytes(scenario.home / "prntr2.tbl").substr(0, 8), "\"9-pin d");
}

// A double quote would end its field early and a code of 26 would end the file: the answer is
// refused and the question asked again, so the table reads back as it was entered.
TEST(PrinterAdd, AnswersThatATableCouldNotGiveBackAreAskedAgain) {
  const struct {
    int question;  // 0 name, 1 line feed, 2 width, 3.. the code lists
    std::string refused;
    // Text answers and code lists have different messages. 33.6 belongs to the second kind because
    // it rounds to 34, the code of the double quote.
    std::string message;
  } cases[] = {
      {0, "DE\"SK", "A printer table cannot hold a double quote"},
      {1, "1\"3", "A printer table cannot hold a double quote"},
      {2, "80\"", "A printer table cannot hold a double quote"},
      {3, "27 34", "A printer table cannot hold the codes 34 and 26"},
      {6, "26", "A printer table cannot hold the codes 34 and 26"},
      {4, "27 65 33.6", "A printer table cannot hold the codes 34 and 26"},
  };
  for (const auto& c : cases) {
    Scenario scenario;
    useEightyColumns(scenario);
    ProgramRun run(scenario);
    const PrinterAnswers a;
    std::string keys = "n {F3} a y ";
    // The order here is the order of the questions, which makes the index agree with the question
    // number of a case.
    const std::string answers[] = {a.name,     a.lineFeed, a.width,    a.codes[0], a.codes[1],
                                   a.codes[2], a.codes[3], a.codes[4], a.codes[5], a.number};
    // The refused answer is typed just before the right one of the same question. For question 3
    // the keys are "27 34", Enter, "27 15", Enter.
    for (int i = 0; i < 10; ++i) keys += (i == c.question ? answer(c.refused) : "") + answer(answers[i]);
    run.start(keys);
    ASSERT_EQ(run.status, 0) << run.message;
    // Exactly one message: the first answer was refused and the one after it accepted.
    EXPECT_EQ(count(run.text(), c.message), 1u) << c.refused;
    EXPECT_EQ(readBytes(scenario.home / "prntr2.tbl"), deskTable) << c.refused;
  }
}

// A code above 255 is error 5: a beep and back to the command loop, nothing written, and the
// dialogue still on the screen.
TEST(PrinterAdd, ACodeOutsideAByteStopsTheDialogueAndWritesNothing) {
  Scenario scenario;
  useEightyColumns(scenario);
  ProgramRun run(scenario);
  PrinterAnswers a;
  // 256 is the first value that no longer fits a byte. It stands in the second code list, so the
  // dialogue is well under way when it stops.
  a.codes[1] = "27 65 256";
  a.number = "5";
  run.start("n " + addPrinter(a));
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.machine().beeps, 1);
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
  EXPECT_NE(run.text().find("step 10/144in"), std::string::npos);
  EXPECT_NE(run.text().find("CURSOR MODE"), std::string::npos);
  // Printer 5 has no table beforehand, so a file of that name could only come from this dialogue.
  EXPECT_FALSE(fs::exists(scenario.home / "PRNTR5.tbl"));
  // The number is taken over with a finished dialogue, so printer 1 is still the current one.
  EXPECT_EQ(run.state().printerNumber, 1);
}

TEST(PrinterSelect, TheListingStopsAtTheFirstMissingTableAndTheChoiceCanBeSaved) {
  Scenario scenario;
  // Table 3 is missing, so the listing ends after 2 and does not show this table, yet 4 can still
  // be chosen.
  writeBytes(scenario.home / "prntr4.tbl", "\"FOUR\"\"13\"\"80\"\"\"\"\"\"\"\r\n\x1a");
  ProgramRun run(scenario);
  // The x is no answer to the question about the default, so it is asked a second time and then
  // takes the y.
  run.start("n {F3} s y {text listing.txt} " + answer("4") + "x y");
  ASSERT_EQ(run.status, 0) << run.message;
  const auto listing = scenario.textRows("listing.txt");
  EXPECT_EQ(listing[0], " 1 -9-pin dot matrix 80 columns");
  EXPECT_EQ(listing[1], " 2 -9-pin dot matrix 132 columns");
  EXPECT_EQ(listing[2], "");
  EXPECT_EQ(listing[3], "Current printer is PRNTR1.TBL");
  EXPECT_EQ(listing[4], "Enter printer number to use?");
  EXPECT_EQ(count(run.text(), "Do you wish to save this as the default"), 2u);
  EXPECT_EQ(run.state().printerNumber, 4);
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::setup);
  EXPECT_EQ(readBytes(scenario.home / "mergf.dft"), " 4 \r\n\x1a");
}

// The digits repeat after 9, so a table for every digit would list for ever: the listing ends at 9.
TEST(PrinterSelect, TheListingEndsAfterTableNine) {
  Scenario scenario;
  // Together with the shipped table 2 this gives every digit a table, 0 included, so no gap can
  // end the listing.
  for (const char digit : std::string("0345678910"))
    writeBytes(scenario.home / ("prntr"s + digit + ".tbl"), "\"T"s + digit + "\"\"13\"\"80\"\"\"\"\"\"\"\r\n\x1a");
  ProgramRun run(scenario);
  run.start("n {F3} s y {text listing.txt} " + answer("0"));
  ASSERT_EQ(run.status, 0) << run.message;
  const auto listing = scenario.textRows("listing.txt");
  EXPECT_EQ(listing[8], " 9 -T9");
  // An empty row after the ninth entry: the listing did not go on to a tenth, for which the digit
  // 0 has a table.
  EXPECT_EQ(listing[9], "");
  EXPECT_EQ(listing[10], "Current printer is PRNTR1.TBL");
}

TEST(PrinterSelect, WithNoPrinterSelectedZeroAsksAgainAndSevenIsSavedAsTheDefault) {
  Scenario scenario;
  // Without the default file no printer is selected at the start. Without table 1 the gap comes
  // first of all, so nothing is listed although table 2 exists.
  fs::remove(scenario.home / "mergf.dft");
  fs::remove(scenario.home / "prntr1.tbl");
  ProgramRun run(scenario);
  // 0 means the current printer, and as there is none the question comes again. 7 is then accepted
  // and saved although it has no table.
  run.start("n {F3} s y " + answer("0") + "{text again.txt} " + answer("7") + "y");
  ASSERT_EQ(run.status, 0) << run.message;
  const auto again = scenario.textRows("again.txt");
  EXPECT_EQ(again[0], "");
  EXPECT_EQ(again[1], "No printer is selected");
  EXPECT_EQ(again[2], "Enter printer number to use? 0");
  EXPECT_EQ(again[3], "");
  EXPECT_EQ(again[4], "No printer is selected");
  EXPECT_EQ(run.state().printerNumber, 7);
  EXPECT_EQ(readBytes(scenario.home / "mergf.dft"), " 7 \r\n\x1a");
}

TEST(PrinterSelect, ZeroKeepsTheCurrentPrinterAndNKeepsTheDefaultFile) {
  Scenario scenario;
  useEightyColumns(scenario);
  ProgramRun run(scenario);
  // After 0 the second s already goes to the option line: keeping the printer raises no question
  // about the default. After 2 the question comes and n declines it.
  run.start("n {F3} s y " + answer("0") + "{state kept.json} s y " + answer("2") + "n");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(stateNumber(scenario.state("kept.json"), "printerNumber"), 1);
  // The choice holds for the session even though it is not saved.
  EXPECT_EQ(run.state().printerNumber, 2);
  EXPECT_EQ(readBytes(scenario.home / "mergf.dft"), printerOneDefault);
}

TEST(PrinterReview, PrinterTwelveReadsTheTableOfDigitTwoAndStaysTwelve) {
  Scenario scenario;
  useEightyColumns(scenario);
  ProgramRun run(scenario);
  run.start("n {F3} r y " + answer("12"));
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(run.state().printerNumber, 12);
  EXPECT_NE(run.text().find("Current printer is 9-pin dot matrix 132 columns"), std::string::npos);
  EXPECT_NE(run.text().find("Printer width is 132 columns at 10 cpi"), std::string::npos);
  EXPECT_NE(run.text().find("Code for 17 cpi is  27  80  15  27  51  11"), std::string::npos);
  EXPECT_NE(run.text().find("Code for 10 cpi is  18  27  80  27  51  18"), std::string::npos);
}

// With no printer selected, 0 is asked again; a number without a table is "File not found",
// and the number typed stays the current printer.
TEST(PrinterReview, AMissingTableIsFileNotFoundAndTheDrawingComesBack) {
  Scenario scenario;
  // A default of 0 selects no printer, just as a missing default file does.
  writeBytes(scenario.home / "mergf.dft", " 0 \r\n\x1a");
  ProgramRun run(scenario);
  // The text is captured while the message stands on row 25; the blank after it dismisses the
  // message and brings the drawing back.
  run.start("n k {F3} r y " + answer("0") + answer("5") + "{text message.txt} {Space}");
  ASSERT_EQ(run.status, 0) << run.message;
  const auto message = scenario.textRows("message.txt");
  EXPECT_EQ(message[24].substr(0, 14), "File not found");
  EXPECT_EQ(run.state().printerNumber, 5);
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
  EXPECT_EQ(run.machine().beeps, 1);
  // The question must be gone from the screen, which shows that the drawing has replaced the
  // dialogue.
  EXPECT_EQ(run.text().find("Enter printer number"), std::string::npos);
  EXPECT_NE(run.text().find("CURSOR MODE"), std::string::npos);
}

// A table cut short by its end-of-file byte reads past its end, one whose line feed names no byte
// is refused: the message, and the drawing back.
TEST(PrinterReview, ABrokenTableIsReportedAndLosesNothing) {
  const struct {
    std::string table, message;
  } cases[] = {
      {"\"CUT\"\"13\"\"80\"\"\x1a\"\"\"\"\"\r\n", "Input past end"},
      {"\"HUGE\"\"1e39\"\"80\"\"\"\"\"\"\"\r\n\x1a", "Bad file mode"},
  };
  for (const auto& c : cases) {
    Scenario scenario;
    writeBytes(scenario.home / "prntr3.tbl", c.table);
    ProgramRun run(scenario);
    run.start("n {F6} t Kept{Enter} y {F3} r y " + answer("3") + "{text message.txt} {Space}");
    ASSERT_EQ(run.status, 0) << run.message;
    EXPECT_EQ(scenario.textRows("message.txt")[24].substr(0, c.message.size()), c.message);
    EXPECT_EQ(run.machine().disk.channel.kind, ChannelKind::Closed);
    EXPECT_EQ(run.state().printerNumber, 3);
    EXPECT_NE(run.text().find("CURSOR MODE"), std::string::npos);
    EXPECT_NE(run.text().find("Kept"), std::string::npos);
  }
}

TEST(PrinterSetupLine, NAtAFirstQuestionEscAndEnterComeBackToTheOptionLineAndELeaves) {
  Scenario scenario;
  useEightyColumns(scenario);
  ProgramRun run(scenario);
  // At the first question x is neither y nor n and is passed over; n then returns to the option
  // line. Esc leaves the set-up waiting, and Enter shows its options again until e ends it.
  run.start("n k {F3} r x n {text back.txt} {Esc} {state waiting.json} {Enter} {text again.txt} e");
  ASSERT_EQ(run.status, 0) << run.message;
  // The column counts from 0 in a row of 80, and the same place is expected after Enter below.
  EXPECT_EQ(scenario.textRows("back.txt")[24].find("SETUP:r s a e"), 39u);
  EXPECT_EQ(stateNumber(scenario.state("waiting.json"), "activeFunction"), 3);
  EXPECT_EQ(scenario.textRows("again.txt")[24].find("SETUP:r s a e"), 39u);
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
  // The cursor image has to be back on the screen once the set-up is left.
  EXPECT_TRUE(run.state().cursorImage.cursorShown);
  EXPECT_NE(run.text().find("CURSOR MODE"), std::string::npos);
}

// A full disk while the default is saved: the message, and the old file stays as it was.
TEST(PrinterSelect, AFullDiskKeepsTheOldDefaultFile) {
  Scenario scenario;
  useEightyColumns(scenario);
  ProgramRun run(scenario);
  run.start("n");
  // The fault is set between two key scripts, so the start still has a working disk and the save
  // is what meets the full one.
  run.machine().disk.faults['C'].full = true;
  run.more("{F3} s y " + answer("3") + "y {text full.txt} {Space}");
  ASSERT_EQ(run.status, 0) << run.message;
  EXPECT_EQ(scenario.textRows("full.txt")[24].substr(0, 27), "Disk full or Too many files");
  // The old contents must survive whole: a save that emptied the file before it failed would show
  // here.
  EXPECT_EQ(readBytes(scenario.home / "mergf.dft"), printerOneDefault);
  EXPECT_EQ(run.state().activeFunction, ActiveFunction::none);
}

// A new user's first start: the default home gets the two shipped tables and printer 1 is in use.
TEST(PrinterTables, TheDefaultHomeGetsTheShippedTablesOnTheFirstStart) {
  Scenario scenario;
  const fs::path data = scenario.root / "data";
  scenario.write("keys.txt", "n {F3} s y {text listing.txt} {state first.json}");
  // The program is run by a command of its own so that XDG_DATA_HOME points into the scenario's
  // folder, which has no program folder yet. The cd makes the key script and the error file land
  // in the work folder.
  const std::string command = "cd '" + scenario.work.string() + "' && XDG_DATA_HOME='" + data.string() +
                              "' " + MERIGRAF_BINARY + " --keys keys.txt 2>errors.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << scenario.read("errors.txt");
  // The copies must equal the shipped files byte for byte, the default file included, which is
  // what puts printer 1 in use.
  for (const char* table : {"prntr1.tbl", "prntr2.tbl", "mergf.dft"})
    EXPECT_EQ(readBytes(data / "merigraf" / table), readBytes(fs::path(MERIGRAF_DATA) / table)) << table;
  const auto listing = scenario.textRows("listing.txt");
  EXPECT_EQ(listing[0], " 1 -9-pin dot matrix 80 columns");
  EXPECT_EQ(listing[1], " 2 -9-pin dot matrix 132 columns");
  EXPECT_EQ(stateNumber(scenario.state("first.json"), "printerNumber"), 1);
}

}  // namespace
