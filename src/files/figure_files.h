// Figure files: the held block saved as a memory image, as a plain list of numbers, or as a
// subroutine of DATA statements for another program; and the completion of typed file names with
// the drawings drive and a default extension.
#pragma once

#include <string>
#include <string_view>

struct Program;
struct SessionState;

// The words of figureBlock that a figure file covers.
float figureLength(const SessionState& s);
// A block that reaches down into the turn's pixel list leaves no figure for "a" to turn again.
void dropOverwrittenPixelList(SessionState& s);
// One lower-case letter "a" to "f" at a file-name prompt asks for a listing of that drive.
bool isDriveLetter(std::string_view answer);
std::string completeFileName(const SessionState& s, std::string_view name,
                             std::string_view defaultExtension);
// Error 64 (Bad file name) for the name of one of the program's own files, which only the
// functions they belong to write: the defaults, the help, the default printer, the printer
// tables, the sibling programs and the workspace. The figure and screen stores ask it first.
void refuseProgramFile(Program& p, std::string_view name);
// Saves the held block and resumes the command loop; returns when no name was given.
void saveFigure(Program& p);
// Loads a figure into the held block; false when no name was given.
bool loadFigure(Program& p);
void listFigureFiles(Program& p, char letter, bool saving);

// The forms as the name chooses them, with the words N of figureLength for writing. A file is
// read aside first and the held block changes only when it is whole.
void writeFigureFile(Program& p, const std::string& name, int n);
void readFigureFile(Program& p, const std::string& name);
// The program only writes the subroutine form; reading it back serves the converter.
void readFigureSubroutine(Program& p, const std::string& name);
