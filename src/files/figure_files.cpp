// Figure files. The form follows the last three letters of the completed name, in these exact
// cases: "PIC"/"pic" a memory image of the block's words, "BAS"/"bas" (saving only) a subroutine
// that rebuilds the block in an integer array C%, anything else the text form: the count N on
// one line, then the N + 1 words. A file is read aside first, so a file that is not what its
// name says leaves the held block as it was.
#include "files/figure_files.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "errors/error_trap.h"
#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "session/pages.h"
#include "session/prompt_line.h"
#include "session/session_state.h"

namespace {

enum class FigureForm { image, subroutine, text };

constexpr int valuesPerDataLine = 30;

FigureForm formOf(const std::string& name, bool saving) {
  const std::string ending = lastThree(name, static_cast<int>(name.size()));
  if (ending == "PIC" || ending == "pic") return FigureForm::image;
  if (saving && (ending == "BAS" || ending == "bas")) return FigureForm::subroutine;
  return FigureForm::text;
}

void printLine(Machine& m, std::string_view text) {
  printToChannel(m, text);
  endPrintStatement(m);
}

void writeTextForm(Program& p, int n) {
  Machine& m = p.machine;
  printLine(m, printForm(static_cast<float>(n)));
  std::string values;
  for (int i = 0; i <= n; ++i) values += printForm(p.state.figureBlock[i]);
  printLine(m, values);
}

// Every data line holds 30 values; those of the last line past word N are the words that follow
// in the array.
void writeSubroutineForm(Program& p, int n) {
  Machine& m = p.machine;
  const std::string count = printForm(static_cast<float>(n));
  printLine(m, "20000 DIM C%(" + count + "):RESTORE 20001:FOR I=0 TO " + count +
                   ":READ C%(I):NEXT I:RETURN");
  const int lines = (n + 1 + valuesPerDataLine - 1) / valuesPerDataLine;
  for (int k = 0; k < lines; ++k) {
    std::string line = printForm(static_cast<int16_t>(20001 + k)) + "DATA";
    for (int j = 0; j < valuesPerDataLine - 1; ++j)
      line += stringForm(p.state.figureBlock[valuesPerDataLine * k + j]) + ",";
    line += printForm(p.state.figureBlock[valuesPerDataLine * k + valuesPerDataLine - 1]);
    printLine(m, line);
  }
  printLine(m, "");
}

}  // namespace

void writeFigureFile(Program& p, const std::string& name, int n) {
  Machine& m = p.machine;
  if (formOf(name, true) == FigureForm::image) {
    saveImage(m, name, wordBytes(std::span<const int16_t>(p.state.figureBlock)).first(2 * n), 0, 0);
    return;
  }
  openFile(m, name, FileMode::Output);
  if (formOf(name, true) == FigureForm::subroutine) {
    clearPromptArea(p);
    printText(m, "Storing as BASIC subroutine");
    writeSubroutineForm(p, n);
  } else {
    writeTextForm(p, n);
  }
  closeAll(m);
}

namespace {

// The size words must describe a block that the screen can show, and the file must hold all of
// its rows: a held block of another shape would be put down, and repeated with its size as the
// step, from words that the file never gave. Words after the rows are the figure's own margin.
void checkFigureSize(std::span<const int16_t> words, size_t bytesHeld) {
  if (bytesHeld < 4) raiseError(ErrorNumber::badFileMode);
  const int widthBits = words[0], height = words[1];
  if (widthBits < 1 || widthBits > 640 || height < 1 || height > 200)
    raiseError(ErrorNumber::badFileMode);
  const auto rowBytes = static_cast<size_t>((widthBits + 7) / 8);
  if (4 + rowBytes * static_cast<size_t>(height) > bytesHeld) raiseError(ErrorNumber::badFileMode);
}

void readImageForm(Program& p, const std::string& name) {
  FigureBlock loaded = p.state.figureBlock;
  const size_t length = loadImage(p.machine, name, wordBytes(std::span<int16_t>(loaded)));
  checkFigureSize(loaded, length);
  p.state.figureBlock = loaded;
}

// A count above what the block holds is refused before anything is read.
void readTextForm(Program& p, const std::string& name) {
  Machine& m = p.machine;
  openFile(m, name, FileMode::Input);
  const int n = cint(readNumberItem(m));
  if (n + 1 > static_cast<int>(figureBlockWords)) raiseError(ErrorNumber::subscriptOutOfRange);
  std::vector<int16_t> words;
  for (int i = 0; i <= n; ++i) words.push_back(cint(readNumberItem(m)));
  closeAll(m);
  checkFigureSize(words, 2 * words.size());
  std::copy(words.begin(), words.end(), p.state.figureBlock.begin());
}

// The count stands between the brackets of the DIM statement; the data lines give 30 values each
// after their word DATA.
std::vector<int16_t> subroutineWords(Machine& m) {
  const std::string header = readLineItem(m);
  const std::string dim = "20000 DIM C%(";
  const size_t close = header.find(')');
  if (!header.starts_with(dim) || close == std::string::npos) raiseError(ErrorNumber::badFileMode);
  const int n = cint(textToNumber(std::string_view(header).substr(dim.size(), close - dim.size())));
  if (n < 0 || n + 1 > static_cast<int>(figureBlockWords)) raiseError(ErrorNumber::subscriptOutOfRange);
  std::vector<int16_t> words;
  while (static_cast<int>(words.size()) <= n) {
    const std::string line = readLineItem(m);
    const size_t data = line.find("DATA");
    if (data == std::string::npos) raiseError(ErrorNumber::badFileMode);
    for (size_t start = data + 4; start <= line.size() && static_cast<int>(words.size()) <= n;) {
      const size_t comma = std::min(line.find(',', start), line.size());
      words.push_back(cint(textToNumber(std::string_view(line).substr(start, comma - start))));
      start = comma + 1;
    }
  }
  return words;
}

void showListing(Program& p, char letter, bool saving) {
  clearScreen(p.machine);
  listFigureFiles(p, letter, saving);
}

}  // namespace

void readFigureFile(Program& p, const std::string& name) {
  if (formOf(name, false) == FigureForm::image) readImageForm(p, name);
  else readTextForm(p, name);
}

void readFigureSubroutine(Program& p, const std::string& name) {
  Machine& m = p.machine;
  openFile(m, name, FileMode::Input);
  const std::vector<int16_t> words = subroutineWords(m);
  closeAll(m);
  checkFigureSize(words, 2 * words.size());
  std::copy(words.begin(), words.end(), p.state.figureBlock.begin());
}

bool isDriveLetter(std::string_view answer) {
  return answer.size() == 1 && answer[0] >= 'a' && answer[0] <= 'f';
}

float figureLength(const SessionState& s) {
  const int w = s.figureBlock[0], h = s.figureBlock[1];
  const int product = (w + 7) / 8 * h;
  if (product < -32768 || product > 32767) raiseError(ErrorNumber::overflow);
  return static_cast<float>((product + 8) / 2);
}

void dropOverwrittenPixelList(SessionState& s) {
  if (s.turn.pixelListNext < figureLength(s)) s.turn.repeatReady = 0;
}

std::string completeFileName(const SessionState& s, std::string_view name,
                             std::string_view defaultExtension) {
  std::string completed(name);
  if (completed.find(':') == std::string::npos) completed = s.drawingsDrive + completed;
  if (completed.find('.') == std::string::npos) completed += defaultExtension;
  return completed;
}

void listFigureFiles(Program& p, char letter, bool saving) {
  const Step step = saving ? Step::figureSaveListing : Step::figureLoadListing;
  const std::string drive(1, letter);
  trapStep(p, step, [&] { listFiles(p.machine, drive + ":*.fig"); });
  trapStep(p, step, [&] { listFiles(p.machine, drive + ":*.pic"); });
}

namespace {

// A figure or screen stored under one of these names would replace what the next start, the
// exit or the workspace relies on.
std::vector<std::string> programFiles(const SessionState& s) {
  std::vector<std::string> names = {"C:vesk.dft", "C:vesk.hlp", "C:mergf.dft", "C:vesk", "C:tabulin"};
  for (char digit = '0'; digit <= '9'; ++digit) names.push_back(std::string("C:prntr") + digit + ".tbl");
  for (const char* file : {"wrkspc.scn", "wrkspc2.scn", "wrkspc.dat"})
    names.push_back(s.workspaceDrive + file);
  return names;
}

}  // namespace

void refuseProgramFile(Program& p, std::string_view name) {
  for (const std::string& own : programFiles(p.state))
    if (namesSameFile(p.machine, name, own)) raiseError(ErrorNumber::badFileName);
}

void saveFigure(Program& p) {
  SessionState& s = p.state;
  const int n = cint(figureLength(s));
  for (;;) {
    clearPromptArea(p);
    const std::string answer = readText(p.machine, "FILE NAME", true);
    if (answer.empty()) return;
    if (!isDriveLetter(answer)) {
      const std::string name = completeFileName(s, answer, ".fig");
      refuseProgramFile(p, name);
      writeFigureFile(p, name, n);
      resumeAt(ResumePoint::redrawCursor);
    }
    showListing(p, answer[0], true);
    newLine(p.machine);
    printText(p.machine, s.continuePrompt);
    newLine(p.machine);
    waitKey(p.machine);
    restorePage(p);
  }
}

bool loadFigure(Program& p) {
  SessionState& s = p.state;
  for (;;) {
    clearPromptArea(p);
    const std::string answer = readText(p.machine, "FILE NAME ", true);
    restorePage(p);
    if (answer.empty()) return false;
    if (isDriveLetter(answer)) {
      showListing(p, answer[0], false);
      continue;
    }
    readFigureFile(p, completeFileName(s, answer, ".fig"));
    dropOverwrittenPixelList(s);
    s.copyOption = std::string("a");
    s.copy.copyState = CopyState::held;
    keepCapturedSize(s);
    return true;
  }
}
