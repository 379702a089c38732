// The one record of drawing and session state that the whole program shares, the image block
// arrays that hold pictures in memory, and the running program: one machine and one session.
// Every function of the program takes the Program and reads and changes these fields directly.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine.h"

// The five places where a function hands control back to the command loop.
enum class ResumePoint { confirmResult, acceptResult, redrawCursor, showCursorMode, pollKeys };

struct Resume {
  ResumePoint point;
};

[[noreturn]] void resumeAt(ResumePoint point);

// Block capacities in words.
constexpr size_t cursorBlockWords = 5;
constexpr size_t figureBlockWords = 10002;
constexpr size_t pageBlockWords = 1923;
constexpr size_t rowBlockWords = 323;
constexpr size_t titleBlockWords = 1101;
constexpr size_t lineBlockWords = 102;  // 204 bytes: one column of 200 rows, or one whole row

using CursorBlock = std::array<int16_t, cursorBlockWords>;
using FigureBlock = std::array<int16_t, figureBlockWords>;
using PageBlock = std::array<int16_t, pageBlockWords>;
using RowBlock = std::array<int16_t, rowBlockWords>;
using TitleBlock = std::array<int16_t, titleBlockWords>;
using LineBlock = std::array<int16_t, lineBlockWords>;

constexpr int menuRows = 9;     // rows 1..8 are used
constexpr int menuEntries = 11;  // 0 title, 1 help entry, 2..10 options

// The function that waits for the user; its value is also the row of its menu texts.
enum class ActiveFunction : int16_t {
  none = 0,
  mods = 1,
  setup = 3,
  print = 4,
  calculate = 5,
  text = 6,
  copy = 7,
  files = 8,
};

// What a cursor move also does.
enum class CursorAction : int16_t { none = 0, rubberBox = 1, stamping = 6, attached = 7 };

// Where the copy function stands with its held block.
enum class CopyState : int16_t { empty = 0, marked = 1, held = 2, attached = 3, stamping = 4 };

// The option line, while it runs.
struct OptionLineFields {
  int16_t optionIndex = 0;
  int16_t optionVariant = 0;
  std::string optionLetter;
  int16_t letterColumn = 0;
};

// Where the cursor image stands on the screen, if it does: it is drawn in Xor mode, so drawing
// it twice at one place removes it, and it must never be stored with the drawing.
struct CursorImageFields {
  bool cursorShown = false;
  int16_t cursorShownX = 0, cursorShownY = 0;
  uint64_t cursorShownOnPicture = 0;  // the display's clear count when it was drawn
};

// The modification menu (F1).
struct ModsFields {
  int16_t pendingMark = 0;
  std::string modsOption;
  int16_t allColours = 0;
  float pivotX = 0, pivotY = 0;
};

// The text function (F6).
struct TextFields {
  std::string textOption;
};

// The copy function (F7): its held block and how it is put down.
struct CopyFields {
  CopyState copyState = CopyState::empty;
  CopyState savedCopyState = CopyState::empty;
  int16_t capturedWidthBits = 0;
  float capturedHeight = 0;
  int16_t figureWidthBits = 0;
  float figureHeight = 0;
  int16_t cursorHidden = 0;
  std::string markedOption;                    // the option that marked the rectangle, for its capture
  CopyState stateBeforeMarking = CopyState::empty;  // what erase only leaves behind
};

// The figure turn's pixel list in the upper words of figureBlock.
struct TurnFields {
  int16_t pixelListNext = 10000;
  int16_t repeatReady = 0;
};

// The drawing print (F4): what the user chose for this print, and the band being printed. Every
// print asks for the symbols and the size again.
struct PrintFields {
  std::string colourSymbols;
  int16_t sizeNumber = 0;
  int16_t pitchIndex = 0;
  int16_t repeatFactor = 0;
  int16_t printerWidth = 0;
  float lineFeedValue = 0;
  int16_t bandRows = 0;
  float bandStart = 0, bandEnd = 0, rowsLeft = 0;
};

// One printer as its table file describes it. The texts are kept as typed; each pitch entry holds
// the bytes that set the pitch followed by those that set its line step, and an empty entry is a
// pitch the printer does not have. Entries 0, 1, 2 are the pitches of 17, 12 and 10 characters
// per inch.
struct PrinterSetup {
  std::string printerName;
  std::string lineFeedText;
  std::string widthText;
  std::array<std::string, 3> pitchCodes;
};

// The calculation (F5): its option, the pending second corner, and the last result.
struct CalculateFields {
  std::string calcOption;
  int16_t secondCornerPending = 0;
  std::string resultLabel;
  float resultValue = 0;
};

struct SessionState {
  int16_t cursorX = 150;
  float cursorY = 100;
  int16_t newCursorX = 150;
  float newCursorY = 100;
  float anchorX = 0, anchorY = 0;
  float newAnchorX = 0, newAnchorY = 0;
  float farCornerX = 0, farCornerY = 0;
  float markX = 150, markY = 100;
  int16_t centreX = 0;
  float centreY = 0;
  int16_t currentColour = 1;
  float eraseColour = 0;
  float stepX = 1;
  float stepY = 1;
  float scale = 1;
  float screenRatio = 1;
  std::string unitsName;
  float yOffset = 0;
  int16_t screenMode = 1;
  int16_t promptColumn = 1;
  float page = 1;
  std::string pageLabel;
  std::string statusFormat;
  ActiveFunction activeFunction = ActiveFunction::none;
  CursorAction cursorAction = CursorAction::none;
  std::string confirmMode = "c";
  std::string copyOption = "n";
  float rotationSteps = 1;
  float gridStep = 5;
  int16_t screenPrintWidth = 8;
  float screenPrintLength = 2;
  int16_t saveCounter = 0;
  int16_t savesPerUpdate = 0;
  int16_t savedSavesPerUpdate = 0;
  bool templateOpen = false;  // a template was opened since the workspace was last loaded
  int16_t pagesValid = 0;
  int16_t printerNumber = 0;
  std::string workspaceDrive;
  std::string drawingsDrive;
  std::string modeLetter;
  std::string markedSuffix, busySuffix, boxPrompt, continuePrompt, stoppedSuffix;
  std::string freshScreenAnswer;
  int16_t colourSelect = 0;
  std::string keyText;
  std::string titleText;

  OptionLineFields optionLine;
  CursorImageFields cursorImage;
  ModsFields mods;
  TextFields text;
  CopyFields copy;
  TurnFields turn;
  PrintFields print;
  PrinterSetup printerSetup;  // the printer last read from its table or entered
  CalculateFields calculate;

  std::array<std::array<std::string, menuEntries>, menuRows> menuText;

  CursorBlock cursorBlock{};
  FigureBlock figureBlock{};
  std::array<PageBlock, 8> pageBlocks{};
  RowBlock rowBlock{};
  TitleBlock titleBlock{};
  LineBlock lineBlock{};
  LineBlock lineBlock2{};
};

struct Program {
  Machine machine;
  SessionState state;
  bool loopStarted = false;  // an error that nothing handles ends the program until then
  bool trapAtWork = false;   // an error while the error trap works ends the program
};

// The menu texts of the function's row.
const std::array<std::string, menuEntries>& menuOf(const SessionState& s, ActiveFunction f);

// Strip k (1..8) of the drawing.
PageBlock& pageBlock(SessionState& s, int k);

// The code of the last character of a key: the scan code of an extended key.
int16_t keyCode(std::string_view key);

// The words an image of figureBlock's current size needs, with a margin.
int16_t figureWords(const SessionState& s);

// Fitting lowers the held block's size words; its captured (or loaded) size stays known beside
// them, so that every later put starts from the whole block.
void keepCapturedSize(SessionState& s);
void restoreCapturedSize(SessionState& s);

// The three characters of name that end at character position n (counted from 1).
std::string lastThree(std::string_view name, int n);

// True when a scale and a screen ratio give every point of the drawing a position in real units:
// its width (640 pixels at most) over the scale, and its height (384 rows) times the ratio over
// the scale. Past that the status line fails at every step, and with a scale of 0 even the
// return to the command loop does, so no key would ever work again.
bool unitsStayReal(float scale, float screenRatio);
