// merigraf.ini: settings as NAME = VALUE lines among comments and blank lines, and a line that
// is no setting refused with the file and the line named.
#include "frontend/home_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Writes a small merigraf.ini into a fresh temporary folder for each test, then reads it back
// through readHomeSettings, checking either the print command or the text of the error. The folder
// is made in SetUp and deleted with its contents in TearDown, so no test sees another's file.
class HomeSettingsTest : public ::testing::Test {
 protected:
  fs::path home;
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the string has to be writable.
    std::string pattern = (fs::temp_directory_path() / "merigraf-settings-XXXXXX").string();
    home = mkdtemp(pattern.data());
  }
  void TearDown() override { fs::remove_all(home); }
};

TEST_F(HomeSettingsTest, ReadsThePrintCommandAmongCommentsAndBlankLines) {
  struct Case {
    std::string file;
    std::optional<std::string> printCommand;
  };
  // The last of two equal names wins, and a value may itself contain an equals sign. An empty
  // value is still a setting, an empty string, unlike nullopt for a name that never appears.
  const Case cases[] = {
      {"print-command = lp -d office\n", "lp -d office"},
      {"# where the PDFs go\n\n  ; or not\r\nprint-command=lp\r\n", "lp"},
      {"print-command = lp -o 'a=b'  \t\n", "lp -o 'a=b'"},
      {"print-command = one\nprint-command = two", "two"},
      {"print-command =\n", ""},
      {"# nothing\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    putFile(home / "merigraf.ini", c.file);
    EXPECT_EQ(readHomeSettings(home).printCommand, c.printCommand) << c.file;
  }
  fs::remove(home / "merigraf.ini");
  EXPECT_EQ(readHomeSettings(home).printCommand, std::nullopt) << "no file, no settings";
}

TEST_F(HomeSettingsTest, ALineThatIsNoSettingIsRefusedWithItsNumber) {
  struct Case {
    std::string file, message;
  };
  // Blank lines and comments count towards the line number, and a missing name is reported as an
  // unknown one.
  const Case cases[] = {
      {"print command = lp\n", ", line 1: no setting is called \"print command\" (there is print-command)"},
      {"# fine\nprint-command lp\n", ", line 2: not NAME = VALUE"},
      {"\n\n= lp\n", ", line 3: no setting is called \"\" (there is print-command)"},
  };
  for (const Case& c : cases) {
    putFile(home / "merigraf.ini", c.file);
    try {
      readHomeSettings(home);
      ADD_FAILURE() << c.file << " was taken";
    } catch (const HomeSettingsError& error) {
      EXPECT_EQ(error.what(), (home / "merigraf.ini").string() + c.message);
    }
  }
}

}  // namespace
