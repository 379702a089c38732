// The converter works on a scratch program whose drive C: is a work folder made beside OUT: the
// input is copied there under a DOS name and read by the program's own readers, the result is
// written there by the program's own writers (or as a PNG of the screen picture), and only a
// whole result is renamed to OUT. So a failure at any step leaves OUT as it was.
#include "frontend/convert.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/figure_files.h"
#include "frontend/paper_pdf.h"
#include "frontend/paper_printer.h"
#include "frontend/picture_colours.h"
#include "frontend/picture_import.h"
#include "frontend/screen_picture.h"
#include "platform/basic_numbers.h"
#include "platform/disk.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "session/session_state.h"
#include "session/workspace.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view usage =
    "usage: merigraf convert IN OUT [--mode 1|2] [--dither diffuse|none] [--aspect] [--line-byte N]\n"
    "                               [--max-sheets N]\n";

constexpr std::string_view help =
    "\n"
    "Turns MERIGRAF's files into pictures and pictures into MERIGRAF's files. The extensions of\n"
    "IN and OUT (letter case aside) say what each is:\n"
    "  screen file (.scn, or any memory image of the screen memory) to .png: the screen as the\n"
    "                   window shows it, title row included\n"
    "  figure file (.fig text form, .pic image form, .bas subroutine form) to .png: the block\n"
    "                   at its own size\n"
    "  picture (.png, .jpg, .jpeg, .gif, .bmp) to .scn or to a figure file: fitted into the\n"
    "                   screen keeping the shape it has on the 4:3 monitor, in the mode's colours\n"
    "  printer job (.prn) to .png: one picture a sheet, OUT's name with -1, -2, ... added\n"
    "                   (x.png gives x-1.png, x-2.png, ...), each name written on standard output\n"
    "  printer job (.prn) to .pdf: one page a sheet at the paper's size, as the program makes it\n"
    "                   beside every job it prints\n"
    "\n"
    "  --mode 1|2       the screen mode: 1, 320 x 200 in four colours (the default), or 2,\n"
    "                   640 x 200 in two\n"
    "  --dither HOW     for pictures in: diffuse spreads each pixel's colour error, reckoned in\n"
    "                   light, over its neighbours (the default); none takes the nearest colour\n"
    "                   alone\n"
    "  --aspect         for screen files: the picture at 4:3 with square pixels, 1600 x 1200,\n"
    "                   as F12 saves it\n"
    "  --line-byte N    for printer jobs: the byte that ends a line on the printer (13, carriage\n"
    "                   return, unless the printer table says another)\n"
    "  --max-sheets N   for printer jobs: at most N sheets (500 unless asked); standard output\n"
    "                   says how many more the job has\n"
    "\n"
    "Exit status: 0 done, 1 failed (the file named could not be read or written), 2 a command\n"
    "line that asks for no conversion. OUT is written whole or not at all.\n";

// Status 1: a file that could not be read or written; status 2: the command line itself.
struct Failure {
  // Becomes the exit status of runConvert, which prints the message after "merigraf convert: ".
  int status;
  std::string message;
};

// The throw unwinds through convert, so the work folder's destructor clears up on the way out.
// Failure does not derive from std::exception, so the handlers for std::runtime_error further down
// let it pass with its message unchanged.
[[noreturn]] void failOn(const fs::path& file, const std::string& problem) {
  throw Failure{1, file.string() + ": " + problem};
}

[[noreturn]] void badUsage(const std::string& problem) { throw Failure{2, problem}; }

// A figure covers all three forms. Which form is read or written is settled later from the
// extension's own letters.
enum class Kind { screen, figure, picture, printerJob, pdf };

struct Extension {
  std::string_view name;
  Kind kind;
};

// Names stand in lower case and without the dot, as kindByExtension compares them after lowering
// the path's extension. The table serves both IN and OUT; kindOfInput and kindOfOutput then refuse
// the kinds that go one way only.
constexpr std::array extensions{Extension{"scn", Kind::screen},  Extension{"fig", Kind::figure},
                                Extension{"pic", Kind::figure},  Extension{"bas", Kind::figure},
                                Extension{"png", Kind::picture}, Extension{"jpg", Kind::picture},
                                Extension{"jpeg", Kind::picture}, Extension{"gif", Kind::picture},
                                Extension{"bmp", Kind::picture}, Extension{"prn", Kind::printerJob},
                                Extension{"pdf", Kind::pdf}};

// The "Given" flags record that an option was typed, even with its default value, so that
// checkConversion can refuse it for the wrong kind of input. --mode has no such flag and is
// accepted with any conversion.
struct Request {
  fs::path in, out;
  int16_t mode = 1;
  bool diffuse = true;
  bool ditherGiven = false;
  bool aspect = false;
  int lineByte = '\r';
  bool lineByteGiven = false;
  size_t maxSheets = mostSheetsRendered;
  bool maxSheetsGiven = false;
  bool helpAsked = false;
};

// --- the command line ---

std::string valueOf(std::string_view name, std::string_view arg, int& i, int argc, char** argv) {
  // A longer argument has its "=" right after the name, as isOption has checked: "--mode=2" gives
  // substr(7), which is "2". Otherwise the next argument is the value, and moving i past it keeps
  // parseRequest from taking it for a file. "--mode=" gives an empty value, which the caller's own
  // check refuses.
  if (arg.size() > name.size()) return std::string(arg.substr(name.size() + 1));
  if (i + 1 >= argc) badUsage("missing value for " + std::string(name));
  return argv[++i];
}

// The test for "=" keeps a longer word such as "--modes" from passing as "--mode"; it falls
// through to the unknown options instead.
bool isOption(std::string_view arg, std::string_view name) {
  return arg == name || (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

Request parseRequest(int argc, char** argv) {
  Request request;
  std::vector<std::string> files;
  // Starts at 0 because argv begins after the word "convert" and holds no program name.
  for (int i = 0; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad option elsewhere on the line still ends in a usage
      // failure rather than the help.
      request.helpAsked = true;
    } else if (arg == "--aspect") {
      request.aspect = true;
    } else if (isOption(arg, "--mode")) {
      const std::string value = valueOf("--mode", arg, i, argc, argv);
      if (value != "1" && value != "2") badUsage("--mode takes 1 or 2, not " + value);
      request.mode = static_cast<int16_t>(value[0] - '0');
    } else if (isOption(arg, "--dither")) {
      const std::string value = valueOf("--dither", arg, i, argc, argv);
      if (value != "diffuse" && value != "none") badUsage("--dither takes diffuse or none, not " + value);
      request.diffuse = value == "diffuse";
      request.ditherGiven = true;
    } else if (isOption(arg, "--line-byte")) {
      const std::string value = valueOf("--line-byte", arg, i, argc, argv);
      // The length and digit tests come before std::stoi, so it never meets text it would throw
      // on. Three digits can still be too much: "300" passes them and fails against 255.
      if (value.empty() || value.size() > 3 || !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }) ||
          std::stoi(value) > 255)
        badUsage("--line-byte takes a byte 0 to 255, not " + value);
      request.lineByte = std::stoi(value);
      request.lineByteGiven = true;
    } else if (isOption(arg, "--max-sheets")) {
      const std::string value = valueOf("--max-sheets", arg, i, argc, argv);
      // Nine digits at most keep the number within a 32-bit int, so std::stoi cannot overflow. "0"
      // is refused by the last test.
      if (value.empty() || value.size() > 9 || !std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); }) ||
          std::stoi(value) < 1)
        badUsage("--max-sheets takes a number of sheets 1 to 999999999, not " + value);
      request.maxSheets = std::stoul(value);
      request.maxSheetsGiven = true;
    } else if (arg.starts_with("-") && arg != "-") {
      badUsage("unknown option " + std::string(arg));
    } else {
      // A lone "-" also lands here and is taken as a file name, not as standard input or output.
      files.emplace_back(arg);
    }
  }
  // Help needs no files, so it returns before they are counted, leaving in and out empty.
  if (request.helpAsked) return request;
  if (files.size() != 2) badUsage(files.size() < 2 ? "convert needs IN and OUT" : "unexpected argument " + files[2]);
  request.in = files[0];
  request.out = files[1];
  return request;
}

// --- kinds of file ---

std::string extensionOf(const fs::path& path) {
  // The letter case is kept, as the form of a figure file depends on it; callers that only want
  // the kind lower it themselves. "a.Fig" gives "Fig", and a name without an extension gives an
  // empty string.
  const std::string extension = path.extension().string();
  return extension.empty() ? extension : extension.substr(1);
}

std::string lowerCase(std::string text) {
  // Passing a negative char to std::tolower is undefined, so bytes above 127 go through unsigned
  // char first.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<Kind> kindByExtension(const fs::path& path) {
  const std::string extension = lowerCase(extensionOf(path));
  for (const Extension& known : extensions)
    if (known.name == extension) return known.kind;
  return std::nullopt;
}

// Opened as binary so that the bytes arrive unchanged; the memory image checks depend on their
// exact places and count.
std::string readWhole(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) failOn(path, std::string("cannot be read: ") + std::strerror(errno));
  return {std::istreambuf_iterator<char>(file), {}};
}

// A screen may be stored under any name: whatever holds a memory image of the whole screen
// memory is a screen file.
bool isScreenImage(const std::string& bytes) {
  // Bytes 5 and 6 hold the data length, low byte first: 0x00 and 0x40 make 0x4000, or 16384 bytes.
  // Only the header is looked at here; an image whose data is cut short is still taken as a screen
  // file and is refused when it is loaded.
  return bytes.size() >= 7 && static_cast<uint8_t>(bytes[0]) == 0xFD && bytes[5] == 0 && bytes[6] == 0x40;
}

// A known extension decides without a look at the contents, so a memory image named x.png is
// treated as a picture. The file is read here only when its extension is unknown. A missing file
// or a folder is status 1, an unsuitable kind status 2.
Kind kindOfInput(const Request& request) {
  std::error_code error;
  if (!fs::exists(request.in, error)) failOn(request.in, "no such file");
  if (fs::is_directory(request.in, error)) failOn(request.in, "is a folder, not a file");
  const std::optional<Kind> kind = kindByExtension(request.in);
  if (kind == Kind::pdf) badUsage(request.in.string() + ": PDFs are only written");
  if (kind) return *kind;
  if (isScreenImage(readWhole(request.in))) return Kind::screen;
  badUsage(request.in.string() + ": unknown kind of file (not .scn, .fig, .pic, .bas, .prn, .png, .jpg, .gif or .bmp)");
}

Kind kindOfOutput(const Request& request) {
  const std::optional<Kind> kind = kindByExtension(request.out);
  if (!kind) badUsage(request.out.string() + ": unknown kind of file (not .png, .pdf, .scn, .fig, .pic or .bas)");
  if (*kind == Kind::printerJob) badUsage(request.out.string() + ": printer jobs are only read");
  // The table also calls JPEG, GIF and BMP pictures, so these have to be turned away as outputs
  // here. "PNG" in capitals passes.
  if (*kind == Kind::picture && lowerCase(extensionOf(request.out)) != "png")
    badUsage(request.out.string() + ": pictures are written as PNG only");
  return *kind;
}

// Runs before anything is written, so a refused command line leaves no work folder behind.
void checkConversion(const Request& request, Kind in, Kind out) {
  if (out == Kind::pdf && in != Kind::printerJob)
    badUsage("cannot convert " + request.in.string() + " to " + request.out.string() + ": a PDF is made of a printer job");
  const bool pictureOut = out == Kind::picture || out == Kind::pdf;
  // Exactly one side may be a picture, with a PDF counting as one on the output side. PNG to PNG
  // gives true == true and is refused, as is .fig to .scn with false == false; .fig to .png
  // differs and passes.
  if ((in == Kind::picture) == pictureOut)
    badUsage("cannot convert " + request.in.string() + " to " + request.out.string() +
             (pictureOut ? ": pictures become screen or figure files"
                         : ": screen files, figure files and printer jobs become pictures"));
  if (request.aspect && in != Kind::screen) badUsage("--aspect is for screen files only");
  if (request.ditherGiven && in != Kind::picture) badUsage("--dither is for pictures only");
  if (request.lineByteGiven && in != Kind::printerJob) badUsage("--line-byte is for printer jobs only");
  if (request.maxSheetsGiven && in != Kind::printerJob) badUsage("--max-sheets is for printer jobs only");
}

// --- the work folder and the scratch program ---

// Made in OUT's own folder, so that the finished file reaches OUT by a rename.
struct WorkFolder {
  fs::path path;
  explicit WorkFolder(const fs::path& out) {
    // A bare name such as "x.png" has an empty parent path, which here means the current folder.
    const fs::path folder = out.parent_path().empty() ? fs::path(".") : out.parent_path();
    std::string pattern = (folder / ".merigraf-convert-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the X's, so it needs the string's
    // own buffer. A missing or unwritable output folder shows up here, before any conversion work,
    // and is reported against OUT.
    if (!mkdtemp(pattern.data())) failOn(out, std::string("cannot be written: ") + std::strerror(errno));
    path = pattern;
  }
  // May run while a Failure is unwinding, when a second exception would end the process, so errors
  // in the removal are dropped. It takes away the copied input and whatever results were not
  // renamed out.
  ~WorkFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  // A copy would remove the same folder a second time, possibly while the first is still in use.
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
};

// With drive C: set to the work folder, a name such as "C:in.fig" reaches in.fig inside it. The
// mode is set both in the program's state and on its machine, so that the two agree before a file
// is read or drawn.
std::unique_ptr<Program> scratchProgram(const WorkFolder& work, int16_t mode) {
  auto program = std::make_unique<Program>();
  program->machine.disk.drives['C'] = work.path;
  program->state.screenMode = mode;
  program->state.promptColumn = static_cast<int16_t>(mode == 1 ? 1 : 40);
  setScreenMode(program->machine, mode);
  return program;
}

// The input under a DOS name on drive C:, keeping its extension as typed: the letter case of a
// figure file's extension chooses its form, as it does in the program.
std::string copyIn(const Request& request, const WorkFolder& work, Kind kind) {
  // A screen file may have been recognised by its contents under any extension, so its copy is
  // always named in.scn.
  const std::string extension = kind == Kind::screen ? "scn" : extensionOf(request.in);
  const std::string name = "in." + extension;
  std::error_code error;
  fs::copy_file(request.in, work.path / name, error);
  if (error) failOn(request.in, "cannot be read: " + error.message());
  return "C:" + name;
}

void putInPlace(const fs::path& made, const fs::path& out) {
  std::error_code error;
  // On POSIX systems a rename within one file system replaces an existing file in one step, so OUT
  // is seen either as it was or complete. This relies on the work folder standing in OUT's own
  // folder.
  fs::rename(made, out, error);
  if (error) failOn(out, "cannot be written: " + error.message());
}

// --- what went wrong in a file of the program's ---

// Why loadImage refused a file as a memory image of at most `capacity` bytes.
std::string imageProblem(const std::string& bytes, size_t capacity) {
  // The tests go in the order the header is read, and the first that fails gives the reason. The
  // size test must come before bytes 5 and 6 are used, as a shorter file may not have them.
  if (bytes.empty() || static_cast<uint8_t>(bytes[0]) != 0xFD) return "not a memory image (its first byte is not 0xFD)";
  if (bytes.size() < 7) return "a memory image cut short inside its 7-byte header";
  const size_t length = static_cast<uint8_t>(bytes[5]) | static_cast<uint8_t>(bytes[6]) << 8;
  if (length > capacity)
    return "a memory image of " + std::to_string(length) + " bytes, more than the " + std::to_string(capacity) + " it may hold";
  // For a header that gives 16384 bytes in a file of 10007, the message reports 16384 against the
  // 10000 that follow the header.
  if (bytes.size() < 7 + length)
    return "a memory image cut short: its header gives " + std::to_string(length) + " bytes of data, the file holds " +
           std::to_string(bytes.size() - 7);
  // Empty means that none of these checks explains the refusal; figureProblem then goes on to its
  // other reasons.
  return {};
}

// Turns the error number of the program's figure readers into a reason that fits the form read. It
// reads the original input again where the number alone does not say enough.
std::string figureProblem(const fs::path& in, ErrorNumber number) {
  const std::string ending = extensionOf(in);
  const bool imageForm = ending == "PIC" || ending == "pic";
  switch (number) {
    case ErrorNumber::badFileMode: {
      // The capacity is counted in bytes, two for each word of a figure block. An image that is
      // sound as such falls through to the message about its block size.
      if (imageForm)
        if (std::string problem = imageProblem(readWhole(in), 2 * figureBlockWords); !problem.empty()) return problem;
      if ((ending == "BAS" || ending == "bas") && readWhole(in).find("DATA") == std::string::npos)
        return "not a figure subroutine (no DIM C% line and DATA lines)";
      return "its first two words give no block size the screen can show, or its rows are cut short";
    }
    case ErrorNumber::inputPastEnd: return "ends before the count of numbers its first line gives";
    case ErrorNumber::subscriptOutOfRange: return "its count is above the 10 001 words a figure may have";
    case ErrorNumber::overflow: return "holds a number outside the 16-bit range";
    default: return std::string(platformMessage(number));
  }
}

// The reason that follows the file's name in the PNG writer's message, if it gives one.
std::string reasonGiven(const std::runtime_error& error, const fs::path& path) {
  // Cuts off everything up to and including the path, so the user is not shown a name in the work
  // folder that will be gone. A message ending in "out.png: disk full" after that path gives ":
  // disk full"; one without the path gives an empty string, and the failure then reads just
  // "cannot be written".
  const std::string message = error.what(), named = path.string() + ": ";
  const size_t at = message.find(named);
  return at == std::string::npos ? std::string() : ": " + message.substr(at + named.size());
}

// --- the program's files to pictures ---

Picture screenToPicture(Program& p, const Request& request, const std::string& name) {
  try {
    loadScreenImage(p, name);
  } catch (const PlatformError& error) {
    // Only a bad file mode calls for a look into the memory image; other errors are explained by
    // the platform's own message.
    if (error.number != ErrorNumber::badFileMode) failOn(request.in, std::string(platformMessage(error.number)));
    failOn(request.in, imageProblem(readWhole(request.in), videoMemorySize));
  }
  return request.aspect ? squarePicture(renderScreen(p.machine)) : renderScreen(p.machine);
}

// The block drawn at the top left of an empty screen and cut out at its own size.
Picture figureToPicture(Program& p, const Request& request, const std::string& name) {
  try {
    // Just the all-capitals and all-small spellings select the subroutine reader; a mixed one such
    // as "Bas" goes to readFigureFile. figureProblem compares the same way, so its reason matches
    // the reader used.
    const std::string ending = extensionOf(request.in);
    if (ending == "BAS" || ending == "bas") readFigureSubroutine(p, name);
    else readFigureFile(p, name);
  } catch (const PlatformError& error) {
    failOn(request.in, figureProblem(request.in, error.number));
  }
  Machine& m = p.machine;
  // Drawn at the corner of the fresh scratch screen, the block passes through the same rendering
  // as a screen file and gets its colours from there.
  putBlock(m, 0, 0, p.state.figureBlock, PutMode::Pset);
  const Picture screen = renderScreen(m);
  const int bits = bitsPerPixel(m.display);
  // The block's first word is its width in bits and the second its height in rows. The division
  // rounds up to whole pixels: at 2 bits a pixel, 50 bits give (50 + 1) / 2 = 25 pixels, and 51
  // bits give 26.
  Picture block{(p.state.figureBlock[0] + bits - 1) / bits, p.state.figureBlock[1], {}, screen.pixelWidth,
                screen.pixelHeight};
  // Row y starts at y * screen.width in the full picture. Taking block.width pixels from there
  // skips the rest of the screen's row, and appending the rows in order fills the block's picture.
  for (int y = 0; y < block.height; ++y)
    block.pixels.insert(block.pixels.end(), screen.pixels.begin() + y * screen.width,
                        screen.pixels.begin() + y * screen.width + block.width);
  return block;
}

// --- pictures to the program's files ---

// The mode's colours as the screen picture shows them, colour number by colour number.
std::vector<uint32_t> modeColours(int16_t mode) {
  // A separate machine is used so that the sample pixels do not end up on the scratch screen that
  // the picture is drawn on.
  Machine m;
  setScreenMode(m, mode);
  const int16_t colours = mode == 1 ? 4 : 2;
  // Pixel x of the top row gets colour number x, so the first entries of the rendered picture are
  // the colours in number order. colourNumbers can then return indexes that setPixel takes
  // directly.
  for (int16_t colour = 0; colour < colours; ++colour) setPixel(m, colour, 0, colour);
  const Picture picture = renderScreen(m);
  return {picture.pixels.begin(), picture.pixels.begin() + colours};
}

// The picture fitted into the screen (the largest block is the whole screen, and figureBlock
// holds it), in the mode's colours, drawn on the scratch screen: centred for a screen file, at
// the top left for a figure, which is cut out at the picture's own size.
PictureSize drawPicture(Program& p, const Request& request, bool centred) {
  Machine& m = p.machine;
  // The height is 200 in both modes; the width follows the mode that scratchProgram has set.
  const PictureSize room{screenWidth(m.display), 200};
  Picture picture;
  try {
    // A pixel of the screen is 1.2 times as tall as it is wide in the 320-pixel mode, 2.4 in the 640.
    picture = importPicture(request.in, room, request.mode == 1 ? 1.2 : 2.4);
  } catch (const PictureProblem& problem) {
    failOn(request.in, problem.what());
  }
  const std::vector<int16_t> numbers = colourNumbers(picture, modeColours(request.mode), request.diffuse);
  // An odd remainder leaves the spare pixel at the right or bottom: a picture 267 wide on a 320
  // screen gets (320 - 267) / 2 = 26 pixels at the left and 27 at the right.
  const int left = centred ? (room.width - picture.width) / 2 : 0, top = centred ? (room.height - picture.height) / 2 : 0;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      setPixel(m, static_cast<int16_t>(left + x), static_cast<int16_t>(top + y), numbers[y * picture.width + x]);
  // The size after fitting, not that of the input file; pictureToFigure needs it to cut the figure
  // out.
  return {picture.width, picture.height};
}

// The platform's error is reported against OUT, the name the user typed, although the write itself
// goes to the work folder.
void writeOrFail(const Request& request, const auto& write) {
  try {
    write();
  } catch (const PlatformError& error) {
    failOn(request.out, "cannot be written: " + std::string(platformMessage(error.number)));
  }
}

// The work file keeps OUT's extension as typed: a figure file's form follows its letter case.
std::string outName(const Request& request) { return "out." + extensionOf(request.out); }

void pictureToScreen(Program& p, const Request& request) {
  drawPicture(p, request, true);
  // Saves the whole display memory, so the margins around a centred picture are part of the file.
  writeOrFail(request, [&] { saveImage(p.machine, "C:" + outName(request), p.machine.display.memory); });
}

void pictureToFigure(Program& p, const Request& request) {
  const PictureSize size = drawPicture(p, request, false);
  // The corners are inclusive, hence the - 1: a picture of 100 x 50 is captured from (0, 0) to
  // (99, 49). The block must be captured before writeFigureFile and figureLength use the state.
  captureBlock(p.machine, 0, 0, static_cast<int16_t>(size.width - 1), static_cast<int16_t>(size.height - 1),
               p.state.figureBlock);
  writeOrFail(request, [&] { writeFigureFile(p, "C:" + outName(request), cint(figureLength(p.state))); });
}

// --- printer jobs to pictures of their sheets ---

fs::path sheetName(const fs::path& out, size_t number) {
  // The number goes between stem and extension, and the folder stays: "d/x.png" with 2 gives
  // "d/x-2.png".
  fs::path name = out;
  name.replace_filename(out.stem().string() + "-" + std::to_string(number) + out.extension().string());
  return name;
}

// Every sheet is made before the first is put in place, and a sheet that cannot be put in
// place takes the ones before it away again.
void printerJobToPictures(const Request& request, const WorkFolder& work) {
  std::vector<fs::path> made;
  // The callback runs once for each sheet rendered and writes it straight to a file, so only the
  // paths pile up here and not the pictures. The result is the number of sheets beyond maxSheets.
  const size_t leftOut = renderJobSheets(readWhole(request.in), request.lineByte, [&](Sheet&& sheet) {
    // The size is taken before the new path is added, so the first sheet is sheet-1.png and
    // made[i] is sheet i + 1.
    made.push_back(work.path / ("sheet-" + std::to_string(made.size() + 1) + ".png"));
    try {
      writeSheetPng(made.back(), sheet);
    } catch (const std::runtime_error& error) {
      failOn(request.out, "cannot be written" + reasonGiven(error, made.back()));
    }
  }, request.maxSheets);
  if (made.empty()) failOn(request.in, "puts nothing on paper: no sheet to show");
  for (size_t i = 0; i < made.size(); ++i) {
    try {
      putInPlace(made[i], sheetName(request.out, i + 1));
    } catch (const Failure&) {
      std::error_code ignored;
      // Sheet i itself was not put in place, so only those before it are removed. Errors here are
      // ignored so that the first failure is the one reported.
      for (size_t j = 0; j < i; ++j) fs::remove(sheetName(request.out, j + 1), ignored);
      throw;
    }
  }
  // Names are printed after the last rename has succeeded, so a failed run lists no files on
  // standard output.
  for (size_t i = 0; i < made.size(); ++i) std::cout << sheetName(request.out, i + 1).string() << "\n";
  if (leftOut > 0) tellSheetsLeftOut(request.in, made.size(), leftOut);
}

// The PDF the program makes of a job when it prints it: titled with the job's name and dated
// with its file's time.
void printerJobToPdf(const Request& request, const WorkFolder& work) {
  const fs::path made = work.path / "out.pdf";
  size_t sheets = 0, leftOut = 0;
  try {
    // The PDF is held inside the try block, so it is let go before the file is moved to OUT.
    PaperPdfFile pdf = startPaperPdf(made, request.in.stem().string(), jobTime(request.in));
    leftOut = renderJobSheets(readWhole(request.in), request.lineByte, [&](Sheet&& sheet) {
      ++sheets;
      addPaperPdfPage(*pdf, sheet);
    }, request.maxSheets);
    // This Failure passes the handler below, which takes std::runtime_error only, and so keeps
    // naming the input instead of OUT. Being thrown before the rename, it leaves OUT untouched.
    if (sheets == 0) failOn(request.in, "puts nothing on paper: no sheet to show");
    finishPaperPdf(*pdf);
  } catch (const std::runtime_error& error) {
    failOn(request.out, "cannot be written" + reasonGiven(error, made));
  }
  putInPlace(made, request.out);
  std::cout << request.out.string() << "\n";
  if (leftOut > 0) tellSheetsLeftOut(request.in, sheets, leftOut);
}

// Both kinds and the options are checked first, then the work folder is made, then one of the four
// routes runs. The result reaches OUT by a rename at the end of each.
void convert(const Request& request) {
  const Kind in = kindOfInput(request);
  const Kind out = kindOfOutput(request);
  checkConversion(request, in, out);
  // Declared before the program, so it is destroyed after it, and drive C: exists for as long as
  // the program does.
  const WorkFolder work(request.out);
  // Printer jobs are rendered from their bytes alone and need no scratch program. Both functions
  // put their own results in place.
  if (in == Kind::printerJob) return out == Kind::pdf ? printerJobToPdf(request, work) : printerJobToPictures(request, work);
  std::unique_ptr<Program> program = scratchProgram(work, request.mode);
  const fs::path made = work.path / outName(request);
  if (in == Kind::picture) {
    if (out == Kind::screen) pictureToScreen(*program, request);
    else pictureToFigure(*program, request);
  } else {
    const std::string name = copyIn(request, work, in);
    // Both readers work on the copy in the work folder but name the original input in their
    // failures.
    const Picture picture = in == Kind::screen ? screenToPicture(*program, request, name)
                                               : figureToPicture(*program, request, name);
    try {
      writePng(made, picture);
    } catch (const std::runtime_error& error) {
      failOn(request.out, "cannot be written" + reasonGiven(error, made));
    }
  }
  putInPlace(made, request.out);
}

}  // namespace

// Failures from parsing and converting meet here and become one line on standard error and the
// exit status. Other exceptions are not caught here.
int runConvert(int argc, char** argv) {
  try {
    const Request request = parseRequest(argc, argv);
    if (request.helpAsked) {
      std::cout << usage << help;
      return 0;
    }
    convert(request);
    return 0;
  } catch (const Failure& failure) {
    std::cerr << "merigraf convert: " << failure.message << "\n";
    return failure.status;
  }
}
