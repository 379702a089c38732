// The print command: its words, then the command started from them by posix_spawnp, with the
// PDF's path added as the last word. It runs beside the program in a process group of its own
// (so that Ctrl-C in the terminal ends the program, not a print on its way), reads nothing from
// the terminal, and is waited for on a thread of its own that only reports how it ended.
#include "frontend/print_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <thread>
#include <utility>

extern char** environ;

namespace {

// What a shell would do with these, and the command never meets a shell: a word holding one
// unquoted would not do what it seems to say.
constexpr std::string_view shellOnly = "|&;<>()$`";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

[[noreturn]] void badCommand(const std::string& problem) {
  throw CommandWordsError("the print command " + problem);
}

// From just after an opening double quote: the quoted text onto `word`; returns the closing quote.
size_t doubleQuoted(std::string_view command, size_t at, std::string& word) {
  for (; at < command.size() && command[at] != '"'; ++at) {
    if (command[at] == '\\' && at + 1 < command.size() && std::string_view("\\\"$`\n").find(command[at + 1]) != std::string_view::npos) {
      if (command[++at] != '\n') word += command[at];
      continue;
    }
    word += command[at];
  }
  if (at == command.size()) badCommand("has a \" that is not closed");
  return at;
}

// From a character outside quotes: that character (and what it quotes) onto `word`; returns
// the last character taken.
size_t unquoted(std::string_view command, size_t at, std::string& word) {
  const char c = command[at];
  if (c == '\'') {
    const size_t end = command.find('\'', at + 1);
    if (end == std::string_view::npos) badCommand("has a ' that is not closed");
    word += command.substr(at + 1, end - at - 1);
    return end;
  }
  if (c == '"') return doubleQuoted(command, at + 1, word);
  if (c == '\\') {
    if (at + 1 == command.size()) badCommand("ends in a \\ that quotes nothing");
    if (command[at + 1] != '\n') word += command[at + 1];
    return at + 1;
  }
  if (shellOnly.find(c) != std::string_view::npos)
    badCommand(std::string("is started without a shell, so its unquoted ") + c +
               " would mean nothing: quote it, or leave it out");
  word += c;
  return at;
}

void reportEnd(pid_t pid, const std::string& name, const std::string& file) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return;
  std::string line = "Print command " + name + " for " + file;
  if (WIFEXITED(status)) line += " ended with status " + std::to_string(WEXITSTATUS(status)) + "\n";
  else line += " ended by signal " + std::to_string(WTERMSIG(status)) + "\n";
  std::fputs(line.c_str(), stdout);
  std::fflush(stdout);
}

// Signals back at their defaults and none held, whatever the window's library has set; the
// terminal's input is not the command's.
struct SpawnSettings {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  }
  ~SpawnSettings() {
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;
};

}  // namespace

std::vector<std::string> commandWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t at = 0; at < command.size(); ++at) {
    if (isBlank(command[at])) {
      if (inWord) words.push_back(std::exchange(word, {}));
      inWord = false;
      continue;
    }
    inWord = true;
    at = unquoted(command, at, word);
  }
  if (inWord) words.push_back(word);
  return words;
}

void startPrintCommand(const std::vector<std::string>& words, const std::filesystem::path& file) {
  std::vector<std::string> arguments = words;
  arguments.push_back(file.string());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const SpawnSettings settings;
  pid_t pid = 0;
  if (const int failed = posix_spawnp(&pid, argv[0], &settings.actions, &settings.attributes, argv.data(), environ)) {
    std::cerr << "merigraf: the print command " << words[0] << " cannot start: " << std::strerror(failed) << std::endl;
    return;
  }
  std::thread(reportEnd, pid, words[0], file.filename().string()).detach();
}
