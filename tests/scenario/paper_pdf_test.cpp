// Every printed job's PDF, read by poppler's own tools as a printer would take it: one page a
// sheet at the paper's true size, each page at 144 dots an inch the very sheet of the job, a
// sharp 1-bit image; the converter's PDF of the job the same file; and the print command that
// each PDF is handed to, from the command line or from merigraf.ini.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "../unit/paper_sheets.h"
#include "frontend/convert.h"
#include "frontend/paper_pdf.h"
#include "printed_screen.h"
#include "program_run.h"
#include "scenario.h"

namespace fs = std::filesystem;

namespace {

std::string outputOf(const std::string& command) {
  std::string output;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (const size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, count);
    pclose(pipe);
  }
  return output;
}

std::string bytesOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string quoted(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

struct PdfPages {
  std::string title;
  std::vector<std::pair<double, double>> sizes;  // points
};

std::vector<std::string> wordsOf(const std::string& line) {
  std::istringstream in(line);
  return {std::istream_iterator<std::string>(in), {}};
}

PdfPages pdfInfo(const fs::path& pdf) {
  PdfPages pages;
  std::istringstream lines(outputOf("pdfinfo -f 1 -l 100000 " + quoted(pdf.string())));
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> words = wordsOf(line);
    if (words.size() >= 2 && words[0] == "Title:") pages.title = line.substr(line.find(words[1]));
    double width = 0, height = 0;
    if (std::sscanf(line.c_str(), "Page %*d size: %lf x %lf pts", &width, &height) == 2)
      pages.sizes.emplace_back(width, height);
  }
  return pages;
}

// A page as pdftoppm -mono rasterises it, a PBM: one bit a dot, 1 for black.
Sheet readPbm(const fs::path& file) {
  std::istringstream in(bytesOf(file));
  std::string magic;
  Sheet sheet;
  in >> magic >> sheet.width >> sheet.height;
  in.get();
  const size_t rowBytes = (size_t(sheet.width) + 7) / 8;
  std::string bits(rowBytes * sheet.height, '\0');
  in.read(bits.data(), std::streamsize(bits.size()));
  if (magic != "P4" || !in) return {};
  for (int y = 0; y < sheet.height; ++y)
    for (int x = 0; x < sheet.width; ++x)
      sheet.pixels.push_back((uint8_t(bits[y * rowBytes + x / 8]) >> (7 - x % 8)) & 1 ? inkBlack : paperWhite);
  return sheet;
}

// Every page at 144 dots an inch, in order.
std::vector<Sheet> rasterised(const fs::path& pdf, const fs::path& folder) {
  fs::create_directories(folder);
  outputOf("pdftoppm -r 144 -mono " + quoted(pdf.string()) + " " + quoted((folder / "page").string()));
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());  // pdftoppm pads the numbers to one width
  std::vector<Sheet> pages;
  for (const fs::path& file : files) pages.push_back(readPbm(file));
  return pages;
}

// The whole screen printed as characters in size 1 on either shipped table (printer 2's lines
// of 200 rows need wide paper), and as dots, in both modes; then the same job converted.
TEST(PaperPdf, EveryJobsPdfHoldsItsSheetsAsPagesOfTheirTrueSize) {
  struct Case {
    const char* name;
    int mode;
    int16_t printer;
    const char* keys;
    double pageWidth;
  };
  const Case cases[] = {
      {"characters, 4 colours", 1, 1, "{F4} Z {Enter} 1{Enter}", 612},
      {"characters, 2 colours", 2, 1, "{F4} Z {Enter} 1{Enter}", 612},
      {"dots, 4 colours", 1, 1, "{F4} p y y x", 612},
      {"dots, 2 colours", 2, 1, "{F4} p y y x", 612},
      {"characters on wide paper", 1, 2, "{F4} Z {Enter} 1{Enter}", 1071},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario scenario;
    ProgramRun run(scenario);
    startIn(scenario, run, c.mode);
    attachPaperPrinter(run.machine(), [] { return '\r'; }, jobPdfs({}));
    run.state().printerNumber = c.printer;
    drawTestPicture(run, 5);
    ::testing::internal::CaptureStdout();
    run.more(c.keys);
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(run.status, 0) << run.message;
    const fs::path folder = scenario.home / "printer", pdf = folder / "job-0001.pdf";
    const PdfPages info = pdfInfo(pdf);
    EXPECT_EQ(info.title, "job-0001");
    const std::vector<Sheet> pages = rasterised(pdf, scenario.root / "pages");
    ASSERT_EQ(info.sizes.size(), pages.size());
    ASSERT_FALSE(pages.empty());
    for (size_t k = 0; k < pages.size(); ++k) {
      EXPECT_EQ(info.sizes[k], std::make_pair(c.pageWidth, 792.0)) << "page " << k + 1;
      const Sheet sheet = readSheet(folder / ("job-0001-" + std::to_string(k + 1) + ".png"));
      EXPECT_TRUE(pages[k].pixels == sheet.pixels && pages[k].width == sheet.width) << "page " << k + 1;
    }
    EXPECT_FALSE(fs::exists(folder / ("job-0001-" + std::to_string(pages.size() + 1) + ".png")));
    std::istringstream images(outputOf("pdfimages -list " + quoted(pdf.string())));
    std::string line;
    std::getline(images, line);
    std::getline(images, line);  // the heading and its rule
    int listed = 0;
    for (; std::getline(images, line); ++listed) {
      // page, num, type, width, height, color, comp, bpc, enc, interp, object, ID, x-ppi, y-ppi
      const std::vector<std::string> columns = wordsOf(line);
      ASSERT_GE(columns.size(), 14u) << line;
      EXPECT_EQ(columns[2] + " " + columns[4] + " " + columns[7] + " " + columns[9] + " " + columns[12] + " " + columns[13],
                "stencil 1584 1 no 144 144")
          << "a 1-bit image at 144 dots an inch, not smoothed: " << line;
    }
    EXPECT_GT(listed, 0);
    std::string in = (folder / "job-0001.prn").string(), out = (scenario.root / "again.pdf").string();
    char* argv[] = {in.data(), out.data()};
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runConvert(2, argv), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), out + "\n");
    EXPECT_TRUE(bytesOf(out) == bytesOf(pdf)) << "the converter makes the PDF the print made";
  }
}

// The converter renders 500 sheets of a job unless --max-sheets asks for another number, into a
// PDF or pictures alike, and says how many it left out.
TEST(PaperPdf, TheConverterRendersAtMostTheSheetsAskedFor) {
  struct Case {
    std::vector<std::string> options;
    std::string out;
    size_t sheets;
  };
  const Case cases[] = {
      {{}, "all.pdf", 500},
      {{"--max-sheets", "600"}, "more.pdf", 501},
      {{"--max-sheets=2"}, "two.pdf", 2},
      {{"--max-sheets", "3"}, "three.png", 3},
  };
  Scenario scenario;
  const fs::path job = scenario.root / "feeds.prn";
  std::ofstream(job, std::ios::binary) << "x" + std::string(500, '\f') + "x";
  for (const Case& c : cases) {
    std::vector<std::string> arguments{job.string(), (scenario.root / c.out).string()};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(runConvert(static_cast<int>(argv.size()), argv.data()), 0) << c.out;
    const std::string said = ::testing::internal::GetCapturedStdout();
    const std::string leftOut = c.sheets < 501 ? "Left out " + std::to_string(501 - c.sheets) +
                                                         (501 - c.sheets == 1 ? " sheet" : " sheets") + " of " +
                                                         job.string() + " after the first " +
                                                         std::to_string(c.sheets) +
                                                         " (merigraf convert --max-sheets N renders more)\n"
                                                   : "";
    EXPECT_TRUE(said.ends_with(leftOut)) << said.substr(said.size() - std::min<size_t>(said.size(), 200));
    if (c.out.ends_with(".pdf")) {
      EXPECT_EQ(pdfInfo(scenario.root / c.out).sizes.size(), c.sheets) << c.out;
    } else {
      EXPECT_TRUE(fs::exists(scenario.root / ("three-" + std::to_string(c.sheets) + ".png")));
      EXPECT_FALSE(fs::exists(scenario.root / ("three-" + std::to_string(c.sheets + 1) + ".png")));
    }
  }
}

// A script that writes one line of its arguments, each in brackets, for every run.
fs::path recordingScript(const Scenario& scenario) {
  const fs::path script = scenario.root / "record args";
  std::ofstream(script) << "#!/bin/sh\nline=$(printf '[%s]' \"$@\")\necho \"$line\" >>\""
                        << (scenario.root / "args.txt").string() << "\"\n";
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

// The lines the print command wrote once there are `count` of them, or after ten seconds.
std::vector<std::string> recordedRuns(const Scenario& scenario, size_t count) {
  std::vector<std::string> runs;
  for (int tries = 0; tries < 1000 && runs.size() < count; ++tries) {
    if (tries) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    runs.clear();
    std::istringstream lines(bytesOf(scenario.root / "args.txt"));
    for (std::string line; std::getline(lines, line);) runs.push_back(line);
  }
  return runs;
}

constexpr const char* twoJobs = "n {F6} t AB{Enter} y {PrtSc} {F4} Z {Enter} 1{Enter}";

// The command of the command line or of merigraf.ini, its quoted words kept whole, gets each
// job's PDF once, as its last argument.
TEST(PrintCommand, GetsEveryJobsPdfOnceWithItsWordsAsTyped) {
  for (const bool fromSettings : {false, true}) {
    SCOPED_TRACE(fromSettings ? "merigraf.ini" : "--print-command");
    Scenario scenario;
    const std::string command =
        quoted(recordingScript(scenario).string()) + " -o 'media=a4 paper' \"say \\\"hi\\\"\" back\\ slash";
    std::string options = ">said.txt";
    if (fromSettings) scenario.write("../home/merigraf.ini", "# the office printer\nprint-command = " + command + "\n");
    else options += " --print-command " + quoted(command);
    const RunResult result = scenario.run(twoJobs, options);
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors, "");
    const fs::path folder = scenario.home / "printer";
    std::vector<std::string> runs = recordedRuns(scenario, 2);
    std::sort(runs.begin(), runs.end());
    const std::string words = "[-o][media=a4 paper][say \"hi\"][back slash]";
    EXPECT_EQ(runs, (std::vector<std::string>{words + "[" + (folder / "job-0001.pdf").string() + "]",
                                              words + "[" + (folder / "job-0002.pdf").string() + "]"}));
    EXPECT_NE(scenario.read("said.txt").find("Saved " + (folder / "job-0002.pdf").string() + "\n"), std::string::npos);
  }
}

// A command that cannot start is one line for each job; the program goes on, the jobs, their
// sheets and their PDFs are kept, and so is the drawing.
TEST(PrintCommand, ACommandThatCannotStartIsOneLineAndTheProgramGoesOn) {
  Scenario scenario;
  const std::string missing = (scenario.root / "no-such-lp").string();
  const RunResult result =
      scenario.run(std::string(twoJobs) + " {text screen.txt}", ">said.txt --print-command " + quoted(missing));
  ASSERT_EQ(result.status, 0) << result.errors;
  const std::string line = "merigraf: the print command " + missing + " cannot start: No such file or directory\n";
  EXPECT_EQ(result.errors, line + line);
  const fs::path folder = scenario.home / "printer";
  for (const char* file : {"job-0001.prn", "job-0001-1.png", "job-0001.pdf", "job-0002.prn", "job-0002-1.png", "job-0002.pdf"})
    EXPECT_TRUE(fs::exists(folder / file)) << file;
  EXPECT_NE(scenario.read("screen.txt").find("AB"), std::string::npos);
}

// A print command or a settings file that cannot be taken stops the start with one line.
TEST(PrintCommand, OneThatCannotBeTakenStopsTheStartWithOneLine) {
  struct Case {
    std::string settings, option, message;
  };
  const Case cases[] = {
      {"", "--print-command \"lp 'office\"", "merigraf: the print command has a ' that is not closed\n"},
      {"", "--print-command 'lp > out'",
       "merigraf: the print command is started without a shell, so its unquoted > would mean nothing: quote it, or "
       "leave it out\n"},
      {"print-command = lp | tee\n", "", "the print command is started without a shell, so its unquoted |"},
      {"printer = lp\n", "", "merigraf.ini, line 1: no setting is called \"printer\" (there is print-command)\n"},
  };
  for (const Case& c : cases) {
    Scenario scenario;
    if (!c.settings.empty()) scenario.write("../home/merigraf.ini", c.settings);
    const RunResult result = scenario.run("n {F4} p y", c.option);
    EXPECT_EQ(result.status, 2) << c.option << c.settings;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    EXPECT_FALSE(fs::exists(scenario.home / "printer" / "job-0001.prn"));
  }
}

}  // namespace
