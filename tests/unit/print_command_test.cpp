// The print command: its words split as a shell splits them, quotes and backslashes and all,
// the refusals of what only a shell would do, and the command started beside the program with
// the file as its last word, its end told on standard output.
#include "frontend/print_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(PrintCommandWords, AreSplitAsAShellSplitsThem) {
  struct Case {
    std::string command;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"lp", {"lp"}},
      {"  lp\t-d   office ", {"lp", "-d", "office"}},
      {"lp -t 'my drawing'", {"lp", "-t", "my drawing"}},
      {"lp -t \"my drawing\"", {"lp", "-t", "my drawing"}},
      {"lp -t my\\ drawing", {"lp", "-t", "my drawing"}},
      {"a'b'\"c\"d", {"abcd"}},
      {"'' \"\"", {"", ""}},
      {"'a \"b\" \\c $d'", {"a \"b\" \\c $d"}},
      {"\"a \\\"b\\\" \\\\c \\$d \\`e\\` \\f\"", {"a \"b\" \\c $d `e` \\f"}},
      {"\\'\\\"\\\\", {"'\"\\"}},
      {"one\\\ntwo", {"onetwo"}},
      {"'|&;<>()$`' \"|&;<>()\"", {"|&;<>()$`", "|&;<>()"}},
      {"lp -o page-ranges=1-2 ~/x *.pdf", {"lp", "-o", "page-ranges=1-2", "~/x", "*.pdf"}},
      {"", {}},
      {" \t ", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(commandWords(c.command), c.words) << c.command;
}

TEST(PrintCommandWords, WhatOnlyAShellWouldDoIsRefused) {
  struct Case {
    std::string command, problem;
  };
  const Case cases[] = {
      {"lp 'office", "has a ' that is not closed"},
      {"lp \"office", "has a \" that is not closed"},
      {"lp \"off\\\"", "has a \" that is not closed"},
      {"lp office\\", "ends in a \\ that quotes nothing"},
      {"lp | tee", "unquoted | would mean nothing"},
      {"lp > /dev/null", "unquoted > would mean nothing"},
      {"lp; rm x", "unquoted ; would mean nothing"},
      {"lp &", "unquoted & would mean nothing"},
      {"lp $PRINTER", "unquoted $ would mean nothing"},
      {"lp `x`", "unquoted ` would mean nothing"},
      {"(lp)", "unquoted ( would mean nothing"},
  };
  for (const Case& c : cases) {
    try {
      commandWords(c.command);
      ADD_FAILURE() << c.command << " was taken";
    } catch (const CommandWordsError& error) {
      EXPECT_NE(std::string(error.what()).find(c.problem), std::string::npos) << c.command << ": " << error.what();
      EXPECT_TRUE(std::string(error.what()).starts_with("the print command ")) << error.what();
    }
  }
}

class PrintCommandRun : public ::testing::Test {
 protected:
  fs::path folder;

  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "merigraf-print-command-XXXXXX").string();
    folder = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(folder); }

  // A script that writes each of its arguments on a line of its own, then "end", and ends with
  // status 3.
  fs::path recordingScript() {
    const fs::path script = folder / "record args";
    putFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done >>\"" + (folder / "args.txt").string() +
                        "\"\necho end >>\"" + (folder / "args.txt").string() + "\"\nexit 3\n");
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }

  // What `read` gives once it ends in `ending`, or after ten seconds.
  static std::string waitFor(const std::function<std::string()>& read, const std::string& ending) {
    std::string text;
    for (int tries = 0; tries < 1000 && !(text = read()).ends_with(ending); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return text;
  }
};

// Standard output into a file while it lives, so that what another thread writes there can be
// waited for.
struct OutputToFile {
  int kept;
  explicit OutputToFile(const fs::path& file) {
    std::fflush(stdout);
    kept = dup(1);
    const int to = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(to, 1);
    close(to);
  }
  ~OutputToFile() {
    std::fflush(stdout);
    dup2(kept, 1);
    close(kept);
  }
  OutputToFile(const OutputToFile&) = delete;
  OutputToFile& operator=(const OutputToFile&) = delete;
};

// The command gets its own words and the file as its last one, without the program waiting
// for it; its status is told when it ends.
TEST_F(PrintCommandRun, TheCommandGetsItsWordsAndTheFileAndItsEndIsTold) {
  const fs::path script = recordingScript();
  const OutputToFile output(folder / "said.txt");
  startPrintCommand({script.string(), "two words", "it's", ""}, folder / "job-0001.pdf");
  const std::string said = waitFor([&] { return fileBytes(folder / "said.txt"); }, "\n");
  EXPECT_EQ(said, "Print command " + script.string() + " for job-0001.pdf ended with status 3\n");
  EXPECT_EQ(fileBytes(folder / "args.txt"), "[two words]\n[it's]\n[]\n[" + (folder / "job-0001.pdf").string() + "]\nend\n");
}

TEST_F(PrintCommandRun, ACommandThatCannotStartSaysSoInOneLine) {
  struct Case {
    std::string command, reason;
  };
  const Case cases[] = {
      {"no-such-print-command-anywhere", "No such file or directory"},
      {(fs::temp_directory_path() / "merigraf-none" / "lp").string(), "No such file or directory"},
      {fs::temp_directory_path().string(), "Permission denied"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    startPrintCommand({c.command, "-d", "x"}, folder / "job-0002.pdf");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "merigraf: the print command " + c.command + " cannot start: " + c.reason + "\n");
  }
}

}  // namespace
