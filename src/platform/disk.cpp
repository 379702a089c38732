// The emulated disks. A typed name is checked as a DOS name before anything touches the host:
// one drive letter, a name of one to eight characters and an extension of up to three, from the
// characters DOS allows, so no name can climb out of its drive folder. Output goes to a temporary
// file that is renamed into place when it is closed, so a failed write never destroys a file.
#include "platform/disk.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>

#include "platform/basic_numbers.h"
#include "platform/console.h"
#include "platform/display.h"
#include "platform/machine.h"
#include "platform/platform_error.h"
#include "platform/printer.h"

namespace fs = std::filesystem;

namespace {

// Appended to a text file when closeAll finishes it and to the end of a saved image; openFile cuts
// input text at the first one it finds.
constexpr char endOfFileByte = 0x1A;
// Items stop growing at this length; what is left of a longer unquoted item is read as the next
// item.
constexpr size_t maxItemLength = 255;
constexpr std::string_view dosSpecials = "$%'-_@{}~`!#()&^";

// A checked name split into its parts. The drive stays C when no prefix was typed, and file()
// leaves the dot out when there is no extension, so "NAME." and "NAME" give the same file.
struct DosName {
  char drive = 'C';
  std::string base, extension;  // as typed
  std::string file() const { return extension.empty() ? base : base + "." + extension; }
};

std::string upper(std::string_view text) {
  std::string result(text);
  // toupper is undefined for negative values, so a char above 127 has to pass through unsigned
  // char first.
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// Blanks, dots, colons and both slashes are all refused here, which is what keeps a typed name
// from becoming a path. Wildcards pass only when the caller asks for a pattern.
bool isNameCharacter(char c, bool wildcards) {
  const auto code = static_cast<unsigned char>(c);
  if (code < 128 && std::isalnum(code)) return true;
  if (wildcards && (c == '*' || c == '?')) return true;
  return dosSpecials.find(c) != std::string_view::npos;
}

bool isNamePart(std::string_view part, size_t longest, bool wildcards) {
  return part.size() <= longest &&
         std::all_of(part.begin(), part.end(), [&](char c) { return isNameCharacter(c, wildcards); });
}

// Error 64 for anything that is not a DOS name; a device prefix of several letters is error 52.
DosName parseDosName(std::string_view text, bool wildcards) {
  DosName name;
  const size_t colon = text.find(':');
  if (colon != std::string_view::npos) {
    // Only a colon in second place marks a drive: "A:X" has it at 1, ":X" at 0 is a bad name, and
    // "LPT1:" at 4 is taken for a device prefix.
    if (colon != 1) raiseError(colon == 0 ? ErrorNumber::badFileName : ErrorNumber::badFileNumber);
    const auto letter = static_cast<unsigned char>(text[0]);
    if (letter >= 128 || !std::isalpha(letter)) raiseError(ErrorNumber::badFileName);
    name.drive = static_cast<char>(std::toupper(letter));
    text.remove_prefix(2);
  }
  // The split is at the first dot. A second one lands in the extension, where isNameCharacter
  // refuses it, so "A.B.C" is error 64.
  const size_t dot = text.find('.');
  std::string_view base = text.substr(0, dot);
  std::string_view extension = dot == std::string_view::npos ? "" : text.substr(dot + 1);
  // An empty base is refused but an empty extension is accepted. That also shuts out names that
  // begin with a dot.
  if (base.empty() || !isNamePart(base, 8, wildcards) || !isNamePart(extension, 3, wildcards))
    raiseError(ErrorNumber::badFileName);
  name.base = base;
  name.extension = extension;
  return name;
}

// Tells whether a host file can be reached by a typed name. The name must come back unchanged from
// the parse: a host file called "NAME." parses, but file() gives "NAME", so it is left out.
bool isDosFileName(const std::string& file) {
  try {
    const DosName name = parseDosName(file, false);
    return name.file() == file;
  } catch (const PlatformError&) {
    return false;
  }
}

// A drive without an entry has no faults. The shared empty object lets the result be a reference
// in both cases; otherwise it points into the disk's map and holds only as long as that entry
// does.
const DriveFaults& faultsOf(const Machine& m, char drive) {
  static const DriveFaults none;
  const auto found = m.disk.faults.find(drive);
  return found == m.disk.faults.end() ? none : found->second;
}

// An unmapped drive, one marked not ready and one whose host folder is missing all look the same
// to the program: error diskNotReady.
fs::path driveFolder(const Machine& m, char drive) {
  const auto found = m.disk.drives.find(drive);
  if (found == m.disk.drives.end() || faultsOf(m, drive).notReady) raiseError(ErrorNumber::diskNotReady);
  std::error_code error;
  if (!fs::is_directory(found->second, error)) raiseError(ErrorNumber::diskNotReady);
  return found->second;
}

// Write protection is tested first, so a disk that is both protected and full reports the
// protection.
void checkWritable(const Machine& m, char drive) {
  const DriveFaults& faults = faultsOf(m, drive);
  if (faults.writeProtected) raiseError(ErrorNumber::diskWriteProtect);
  if (faults.full) raiseError(ErrorNumber::diskFull);
}

// Turns a host errno value into the machine's error number; whatever is not listed, 0 included,
// becomes a device I/O error.
ErrorNumber hostError(int error) {
  switch (error) {
    case ENOENT: return ErrorNumber::fileNotFound;
    case ENOSPC:
    case EDQUOT: return ErrorNumber::diskFull;
    case EACCES:
    case EPERM:
    case EROFS: return ErrorNumber::diskWriteProtect;
    default: return ErrorNumber::deviceIoError;
  }
}

// The files of a drive folder that carry DOS names, by their upper-case names.
std::vector<fs::path> dosFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    std::error_code typeError;
    if (entry.is_regular_file(typeError) && isDosFileName(entry.path().filename().string()))
      files.push_back(entry.path());
  }
  // A folder that cannot be opened gives an empty loop, so the error has to be looked at here or
  // it would pass for an empty disk.
  if (error) raiseError(hostError(error.value()));
  std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
    return upper(a.filename().string()) < upper(b.filename().string());
  });
  return files;
}

// Compares without regard to case, because the host may keep "Data.txt" where the user types
// DATA.TXT. An empty path means there is no such file.
fs::path findFile(const fs::path& folder, const DosName& name) {
  const std::string wanted = upper(name.file());
  for (const fs::path& file : dosFiles(folder))
    if (upper(file.filename().string()) == wanted) return file;
  return {};
}

std::string readWholeFile(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) raiseError(hostError(errno));
  std::string data;
  char buffer[65536];
  size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) data.append(buffer, count);
  // The stream's error flag is gone once the file is closed, so it is taken before fclose. fread
  // returns 0 both at the end and on an error, and only this flag tells them apart.
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) raiseError(ErrorNumber::deviceIoError);
  return data;
}

// Closes a file that was written without error so far (`written`), which flushes what the stream
// still holds: that is where a full disk usually shows. The host error of the first step that
// failed, or 0.
int closeWrittenFile(std::FILE* file, bool written) {
  // errno is saved before fclose can overwrite it. An earlier write error takes precedence over
  // one from closing, and EIO stands in when fclose fails without setting errno.
  int error = written ? 0 : errno;
  if (std::fclose(file) != 0 && written) error = errno != 0 ? errno : EIO;
  return error;
}

// The temporary file lies in the target's own folder, so the rename stays within one file system.
// Its leading dot makes it no DOS name, so listings and lookups pass over it, and the process
// number keeps two running programs apart.
fs::path temporaryPathFor(const fs::path& target) {
  return target.parent_path() /
         ("." + target.filename().string() + ".writing-" + std::to_string(getpid()));
}

// Writes a whole file through a temporary name, so the old file stays until the new one is whole.
void writeWholeFile(const fs::path& target, std::string_view data) {
  const fs::path temporary = temporaryPathFor(target);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) raiseError(hostError(errno));
  const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  const int writeError = closeWrittenFile(file, written);
  // The incomplete temporary file is removed and the target has not been touched, so a previous
  // version is still there.
  if (!written || writeError != 0) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    raiseError(hostError(writeError));
  }
  std::error_code error;
  // The rename replaces an existing target in one step.
  fs::rename(temporary, target, error);
  if (error) {
    fs::remove(temporary, error);
    raiseError(hostError(error.value()));
  }
}

// The gate for the reading functions: no open file is a bad file number, while a file or printer
// open for output is a bad file mode.
Channel& inputChannel(Machine& m) {
  Channel& channel = m.disk.channel;
  if (channel.kind == ChannelKind::Closed) raiseError(ErrorNumber::badFileNumber);
  if (channel.kind != ChannelKind::Input) raiseError(ErrorNumber::badFileMode);
  return channel;
}

void writeToChannel(Machine& m, std::string_view text) {
  Channel& channel = m.disk.channel;
  if (channel.kind == ChannelKind::Closed) raiseError(ErrorNumber::badFileNumber);
  if (channel.kind == ChannelKind::Input) raiseError(ErrorNumber::badFileMode);
  if (channel.kind == ChannelKind::Printer) {
    sendToPrinter(m, text);
  } else if (std::fwrite(text.data(), 1, text.size(), channel.file) != text.size()) {
    // Remembered so that closeAll drops the temporary file instead of renaming it, and does not
    // raise a second error for the same failure.
    channel.failed = true;
    raiseError(hostError(errno));
  }
  // Keeps the 1-based print column that printZoneToChannel needs. A carriage return or a line feed
  // puts it back to 1, so "AB" from column 1 leaves 3 and a line end leaves 1.
  for (char c : text) channel.column = c == '\r' || c == '\n' ? 1 : channel.column + 1;
}

bool atLineEnd(const Channel& channel) {
  return channel.position < channel.data.size() &&
         (channel.data[channel.position] == '\r' || channel.data[channel.position] == '\n');
}

// A carriage return with its line feed; a lone line feed counts as a line end too.
void skipLineEnd(Channel& channel) {
  if (channel.position < channel.data.size() && channel.data[channel.position] == '\r')
    ++channel.position;
  if (channel.position < channel.data.size() && channel.data[channel.position] == '\n')
    ++channel.position;
}

void skipBlanks(Channel& channel) {
  while (channel.position < channel.data.size() && channel.data[channel.position] == ' ')
    ++channel.position;
}

// After an item: blanks, then one comma or one line end belongs to it.
void skipItemEnd(Channel& channel) {
  // At most one separator is taken, so in "1,,2" the second comma stays and marks an empty item.
  skipBlanks(channel);
  if (channel.position < channel.data.size() && channel.data[channel.position] == ',')
    ++channel.position;
  else if (atLineEnd(channel))
    skipLineEnd(channel);
}

// Expects the position on the opening quote, as readItem leaves it. Commas and line ends inside
// the quotes belong to the item; zero bytes are dropped. Without a closing quote the item runs to
// the end of the data or to the length limit.
std::string readQuotedItem(Channel& channel) {
  std::string item;
  ++channel.position;
  while (channel.position < channel.data.size() && item.size() < maxItemLength) {
    const char c = channel.data[channel.position++];
    if (c == '"') break;
    if (c != '\0') item += c;
  }
  skipItemEnd(channel);
  return item;
}

// Blanks before the separator stay in the item, since readItem skips only the leading ones: "AB
// ,C" gives "AB " and then "C". A blank line gives an empty item.
std::string readUnquotedItem(Channel& channel) {
  std::string item;
  while (channel.position < channel.data.size() && item.size() < maxItemLength) {
    const char c = channel.data[channel.position];
    if (c == ',' || c == '\r' || c == '\n') break;
    if (c != '\0') item += c;
    ++channel.position;
  }
  if (channel.position < channel.data.size() && channel.data[channel.position] == ',')
    ++channel.position;
  else
    skipLineEnd(channel);
  return item;
}

bool matchesField(std::string_view pattern, std::string_view name, size_t width) {
  std::string expanded, padded(name);
  for (char c : pattern) {
    if (c == '*') break;
    expanded += c;
  }
  if (pattern.find('*') != std::string_view::npos) expanded.resize(width, '?');
  expanded.resize(width, ' ');
  padded.resize(width, ' ');
  for (size_t i = 0; i < width; ++i)
    if (expanded[i] != '?' && expanded[i] != padded[i]) return false;
  return true;
}

// Base and extension are matched apart, so "*" alone finds only files without an extension, and
// "*.*" finds them all.
bool matchesPattern(const DosName& pattern, const std::string& file) {
  const size_t dot = file.find('.');
  const std::string base = upper(file.substr(0, dot));
  const std::string extension = dot == std::string::npos ? "" : upper(file.substr(dot + 1));
  return matchesField(upper(pattern.base), base, 8) &&
         matchesField(upper(pattern.extension), extension, 3);
}

}  // namespace

// Only records the folders and creates none: a drive whose folder is absent answers diskNotReady
// when it is used.
void mapStandardDrives(Disk& disk, const fs::path& home) {
  disk.home = home;
  disk.drives['C'] = home;
  disk.drives['A'] = home / "a";
  disk.drives['B'] = home / "b";
}

fs::path resolveFileName(Machine& m, std::string_view text, bool forWriting) {
  const DosName name = parseDosName(text, false);
  const fs::path folder = driveFolder(m, name.drive);
  if (forWriting) checkWritable(m, name.drive);
  fs::path existing = findFile(folder, name);
  // The host's own spelling is returned, so writing to "data.txt" replaces an existing "DATA.TXT"
  // rather than adding a second file that differs only in case.
  if (!existing.empty()) return existing;
  if (!forWriting) raiseError(ErrorNumber::fileNotFound);
  return folder / name.file();
}

// Two drive letters can be mapped to one folder, so when the letters differ the host folders are
// compared. A bad name or an unmapped drive gives false instead of an error.
bool namesSameFile(const Machine& m, std::string_view a, std::string_view b) {
  try {
    const DosName first = parseDosName(a, false), second = parseDosName(b, false);
    if (upper(first.file()) != upper(second.file())) return false;
    const auto one = m.disk.drives.find(first.drive), other = m.disk.drives.find(second.drive);
    if (one == m.disk.drives.end() || other == m.disk.drives.end()) return false;
    std::error_code error;
    return one == other || fs::equivalent(one->second, other->second, error);
  } catch (const PlatformError&) {
    return false;
  }
}

void openFile(Machine& m, std::string_view name, FileMode mode) {
  Channel& channel = m.disk.channel;
  if (channel.kind != ChannelKind::Closed) raiseError(ErrorNumber::fileAlreadyOpen);
  // Tested before the name is parsed, because parseDosName would refuse the prefix "LPT1:" as a
  // bad file number.
  if (upper(name) == "LPT1:") {
    if (mode == FileMode::Input) raiseError(ErrorNumber::badFileMode);
    openPrinterJob(m);
    // The channel changes only after the printer job has opened; if that raises an error, the
    // channel is still closed.
    channel = Channel{};
    channel.kind = ChannelKind::Printer;
    return;
  }
  const fs::path path = resolveFileName(m, name, mode == FileMode::Output);
  channel = Channel{};
  if (mode == FileMode::Input) {
    channel.data = readWholeFile(path);
    // Text ends at the first end-of-file byte. When there is none, find gives npos, the largest
    // size_t, and min keeps the whole length.
    channel.data.resize(std::min(channel.data.size(), channel.data.find(endOfFileByte)));
    channel.kind = ChannelKind::Input;
    return;
  }
  channel.finalPath = path;
  channel.temporaryPath = temporaryPathFor(path);
  channel.file = std::fopen(channel.temporaryPath.c_str(), "wb");
  if (!channel.file) raiseError(hostError(errno));
  // Set last, so a failed fopen leaves the channel closed and another open can follow.
  channel.kind = ChannelKind::Output;
}

void closeAll(Machine& m) {
  // The channel is taken out and reset before any step that can fail, so it counts as closed even
  // when this function raises an error.
  Channel channel = std::move(m.disk.channel);
  m.disk.channel = Channel{};
  if (channel.kind == ChannelKind::Printer) closePrinterJob(m);
  if (channel.kind != ChannelKind::Output) return;
  // A file with an earlier write error gets no end mark; `marked` is then false and the rename
  // below is skipped.
  const bool marked = !channel.failed && std::fputc(endOfFileByte, channel.file) != EOF;
  const int writeError = closeWrittenFile(channel.file, marked);
  const bool whole = marked && writeError == 0;
  std::error_code error;
  if (whole) fs::rename(channel.temporaryPath, channel.finalPath, error);
  if (!whole || error) {
    std::error_code ignored;
    fs::remove(channel.temporaryPath, ignored);
    // An error already raised by writeToChannel is not raised again; only one that first shows
    // while closing is reported.
    if (!channel.failed) raiseError(hostError(error ? error.value() : writeError));
  }
}

// Gives up an output file without renaming it, so a file already under the final name keeps its
// old contents. An input channel has only its data in memory and needs no more than the reset.
void discardOpenFile(Machine& m) {
  Channel channel = std::move(m.disk.channel);
  m.disk.channel = Channel{};
  if (channel.kind == ChannelKind::Printer) closePrinterJob(m);
  if (!channel.file) return;
  std::fclose(channel.file);
  std::error_code ignored;
  fs::remove(channel.temporaryPath, ignored);
}

// Looks at the position alone: blanks or line ends still unread after the last item count as data.
bool endOfFile(Machine& m) {
  const Channel& channel = inputChannel(m);
  return channel.position >= channel.data.size();
}

std::string readItem(Machine& m) {
  Channel& channel = inputChannel(m);
  skipBlanks(channel);
  // Noted after the blanks, so that itemLine can tell on which line the latest item began.
  channel.itemStart = channel.position;
  if (channel.position >= channel.data.size()) raiseError(ErrorNumber::inputPastEnd);
  if (channel.data[channel.position] == '"') return readQuotedItem(channel);
  return readUnquotedItem(channel);
}

// Unlike readItem, passes over blank lines before the number. The number ends at a blank, a comma
// or a line end, so "12 34" is two items. A comma met at once gives an empty text, which reads as
// 0: ",5" is 0 and then 5.
double readNumberItem(Machine& m) {
  Channel& channel = inputChannel(m);
  while (channel.position < channel.data.size() &&
         (channel.data[channel.position] == ' ' || atLineEnd(channel)))
    ++channel.position;
  channel.itemStart = channel.position;
  if (channel.position >= channel.data.size()) raiseError(ErrorNumber::inputPastEnd);
  const size_t start = channel.position;
  while (channel.position < channel.data.size() && channel.data[channel.position] != ' ' &&
         channel.data[channel.position] != ',' && !atLineEnd(channel))
    ++channel.position;
  const double value = textToNumber(std::string_view(channel.data).substr(start, channel.position - start));
  skipItemEnd(channel);
  return value;
}

// Takes the line as it stands, with its leading blanks, commas and quotes and with no length
// limit.
std::string readLineItem(Machine& m) {
  Channel& channel = inputChannel(m);
  channel.itemStart = channel.position;
  if (channel.position >= channel.data.size()) raiseError(ErrorNumber::inputPastEnd);
  const size_t start = channel.position;
  while (channel.position < channel.data.size() && !atLineEnd(channel)) ++channel.position;
  std::string line = channel.data.substr(start, channel.position - start);
  skipLineEnd(channel);
  return line;
}

// Line ends as the items are read: CR LF, a lone LF or a lone CR.
int itemLine(Machine& m) {
  const Channel& channel = inputChannel(m);
  int line = 1;
  for (size_t i = 0; i < channel.itemStart; ++i) {
    const char c = channel.data[i];
    // A CR before an LF is left for the LF to count. In "1\r\n2" the second item starts at 3: the
    // CR at 1 is passed over, the LF at 2 counts, and the line is 2.
    if (c == '\n' || (c == '\r' && (i + 1 >= channel.data.size() || channel.data[i + 1] != '\n')))
      ++line;
  }
  return line;
}

void writeItems(Machine& m, const std::vector<FileItem>& items) {
  std::string line;
  for (const FileItem& item : items) {
    // Even an empty text adds its two quotes, so the line is empty only before the first item and
    // each later one gets its comma.
    if (!line.empty()) line += ',';
    if (const float* number = std::get_if<float>(&item)) line += writeForm(*number);
    else line += '"' + std::get<std::string>(item) + '"';
  }
  writeToChannel(m, line);
  endPrintStatement(m);
}

void printToChannel(Machine& m, std::string_view text) { writeToChannel(m, text); }

void printZoneToChannel(Machine& m) {
  constexpr int zoneWidth = 14;
  const int column = m.disk.channel.column;
  // Zones start at columns 1, 15, 29 and so on. From column 14 this gives 15, one blank; from
  // column 15 it gives 29, fourteen blanks. At least one blank is written.
  const int next = ((column - 1) / zoneWidth + 1) * zoneWidth + 1;
  writeToChannel(m, std::string(next - column, ' '));
}

// A print statement ends with a line end in a file, and with a carriage return alone on the
// printer, whose line feed the program sends itself when the printer needs one.
void endPrintStatement(Machine& m) {
  writeToChannel(m, m.disk.channel.kind == ChannelKind::Printer ? "\r" : "\r\n");
}

// The platform's own writer ended every image with an end-of-file byte after the data, so screen
// files are 16 392 bytes long; loading accepts files with or without it.
void saveImage(Machine& m, std::string_view name, std::span<const uint8_t> data, uint16_t segment,
               uint16_t offset) {
  // The length field in the header has 16 bits, so 65535 bytes is the most it can state.
  if (data.size() > 0xFFFF) raiseError(ErrorNumber::illegalFunctionCall);
  const fs::path path = resolveFileName(m, name, true);
  const auto length = static_cast<uint16_t>(data.size());
  // A seven-byte header: the mark 0xFD, then segment, offset and length, each with its low byte
  // first. A length of 16384 (0x4000) is stored as 00 40, and with header and end byte makes the
  // 16 392.
  std::string bytes{char(0xFD),          char(segment & 0xFF), char(segment >> 8),
                    char(offset & 0xFF), char(offset >> 8),    char(length & 0xFF),
                    char(length >> 8)};
  bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
  bytes += endOfFileByte;
  writeWholeFile(path, bytes);
}

size_t loadImage(Machine& m, std::string_view name, std::span<uint8_t> destination) {
  const std::string bytes = readWholeFile(resolveFileName(m, name, false));
  if (bytes.size() < 7 || static_cast<uint8_t>(bytes[0]) != 0xFD) raiseError(ErrorNumber::badFileMode);
  // The casts keep bytes above 127 from turning negative before they are joined. The saved segment
  // and offset are not used: the data goes where the caller says.
  const size_t length = static_cast<uint8_t>(bytes[5]) | static_cast<uint8_t>(bytes[6]) << 8;
  // Both the file and the destination must hold the stated length before anything is copied, so a
  // refused image leaves the destination unchanged.
  if (bytes.size() < 7 + length || length > destination.size()) raiseError(ErrorNumber::badFileMode);
  std::copy_n(reinterpret_cast<const uint8_t*>(bytes.data()) + 7, length, destination.begin());
  return length;
}

void listFiles(Machine& m, std::string_view patternText) {
  // A full name takes 8 + 1 + 3 = 12 places, so 13 leaves a blank between entries: 80 columns hold
  // six to a row, 40 columns three.
  constexpr int entryWidth = 13;
  const DosName pattern = parseDosName(patternText, true);
  std::vector<std::string> names;
  for (const fs::path& file : dosFiles(driveFolder(m, pattern.drive)))
    if (matchesPattern(pattern, file.filename().string())) names.push_back(file.filename().string());
  if (names.empty()) raiseError(ErrorNumber::fileNotFound);
  const int perRow = std::max(1, textColumns(m.display) / entryWidth);
  for (size_t i = 0; i < names.size(); ++i) {
    std::string entry = names[i];
    entry.resize(entryWidth, ' ');
    printText(m, entry);
    // A row ends when it is full or the names run out; the condition is joined so that a full last
    // row gets one line end, not two.
    if ((i + 1) % perRow == 0 || i + 1 == names.size()) newLine(m);
  }
}

void deleteFile(Machine& m, std::string_view name) {
  // Resolved as if for reading: a missing file is then an error, and the check that refuses a full
  // disk is not made.
  const fs::path path = resolveFileName(m, name, false);
  // Deleting needs no room, so a full disk still lets the user make some.
  if (faultsOf(m, parseDosName(name, false).drive).writeProtected) raiseError(ErrorNumber::diskWriteProtect);
  std::error_code error;
  // remove returns false without an error when the file has gone since it was looked up, which is
  // reported as file not found.
  if (!fs::remove(path, error)) raiseError(error ? hostError(error.value()) : ErrorNumber::fileNotFound);
}
