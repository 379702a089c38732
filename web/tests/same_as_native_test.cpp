// The node build against the native program: one key script that draws, stores a screen and a
// figure, keeps the workspace and prints, played by each on a home of its own. Every snapshot and
// every file of the home folder, the printer's jobs among them, comes out byte for byte the same;
// the PNG pictures, which the two builds encode with different libraries, show the same pixels
// in the same pixel shape. Only the jobs' PDFs are the native program's alone: the browser build
// has no cairo to make them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../../tests/scenario/scenario.h"
#include "../../tests/unit/test_support.h"
#include "frontend/screen_picture.h"

namespace fs = std::filesystem;

namespace {

const std::string moreKeys =
    "{F7} C {Right*20} {Down*10} {F7} star.pic{Enter}\n"
    "{F4} p y y x\n"
    "{F4} Z {Enter} 1{Enter}\n"
    "{PrtSc}\n"
    "{dump end.bin} {text end.txt} {state end.json} {shot end.png}\n";

int runNative(const Scenario& scenario) {
  const std::string command = "cd '" + scenario.work.string() + "' && " MERIGRAF_NATIVE_BINARY " --home '" +
                              scenario.home.string() + "' --keys keys.txt >/dev/null 2>errors.txt";
  const int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::vector<fs::path> filesBelow(const fs::path& folder, bool withPdfs) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && (withPdfs || entry.path().extension() != ".pdf"))
      files.push_back(fs::relative(entry.path(), folder));
  std::sort(files.begin(), files.end());
  return files;
}

TEST(SameAsNative, ADrawingStoredAndPrintedGivesTheSameFilesAndSnapshots) {
  const std::string keys = fileBytes(fs::path(MERIGRAF_SOURCE) / "docs" / "first-drawing.keys") + moreKeys;
  Scenario native, node;
  native.write("keys.txt", keys);
  ASSERT_EQ(runNative(native), 0) << native.read("errors.txt");
  ASSERT_EQ(node.run(keys).status, 0) << node.read("errors.txt");

  const std::vector<fs::path> files = filesBelow(native.root, false);
  ASSERT_EQ(filesBelow(node.root, true), files);
  EXPECT_TRUE(fs::exists(native.home / "printer" / "job-0003.pdf"));
  for (const char* made : {"home/b/first.scn", "home/b/wrkspc.scn", "home/b/star.pic", "home/printer/job-0003.prn",
                           "home/printer/job-0003-1.png", "work/end.bin", "work/end.json"})
    EXPECT_NE(std::find(files.begin(), files.end(), made), files.end()) << made << " was not written";
  for (const fs::path& file : files) {
    if (file.extension() == ".png") {
      const Picture a = readPng(native.root / file), b = readPng(node.root / file);
      EXPECT_TRUE(a.width == b.width && a.height == b.height && a.pixels == b.pixels) << file;
      EXPECT_TRUE(a.pixelWidth == b.pixelWidth && a.pixelHeight == b.pixelHeight) << file;
    } else {
      EXPECT_TRUE(fileBytes(native.root / file) == fileBytes(node.root / file)) << file;
    }
  }
}

}  // namespace
