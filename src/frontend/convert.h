// merigraf convert: the program's own files as pictures, and pictures as the program's files.
// A screen file or a figure file becomes a PNG as the window shows it, a printer job the PNGs of
// its sheets; a PNG, JPEG, GIF or BMP becomes a screen file or a figure file in the colours of a
// screen mode.
#pragma once

// The arguments after the word "convert". Returns the exit status: 0 done, 1 failed, 2 a command
// line that asks for no conversion the program makes. A failure writes one line on standard
// error and leaves OUT as it was.
int runConvert(int argc, char** argv);
