// The user's own print command, which takes each job's PDF to a real printer (lp, for one). The
// command is split into words as a shell would split it, and the program is started from them
// directly, never through a shell, so nothing in a file name or a setting can become a command.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Blanks and tabs part the words; 'single quotes' keep everything inside them, "double quotes"
// everything but a backslash before \ " $ ` (which keeps that character alone), and outside
// quotes a backslash keeps the next character. Nothing is expanded: no variables, no ~, no
// patterns. An unclosed quote, or a backslash at the end, raises CommandWordsError.
struct CommandWordsError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
std::vector<std::string> commandWords(std::string_view command);

// Starts the command with `file` as its last argument and does not wait for it: its output goes
// where the program's own does, and a line on standard output says how it ended. A command that
// cannot start says so in one line on standard error; nothing else changes.
void startPrintCommand(const std::vector<std::string>& words, const std::filesystem::path& file);
