// The name of a screen file's settings file: the completed name with its extension replaced.
#include "files/screen_files.h"

#include <gtest/gtest.h>

namespace {

struct SettingsNameCase {
  const char* screen;
  const char* settings;
};

TEST(SettingsName, ReplacesTheExtensionOrAppendsOne) {
  const SettingsNameCase cases[] = {
      {"b:plan.scn", "b:plan.dat"}, {"b:plan.x", "b:plan.dat"}, {"b:p.sc", "b:p.dat"},
      {"b:plan.", "b:plan.dat"},    {"b:plan", "b:plan.dat"},   {"plan", "plan.dat"},
      {"b:plan.dat", "b:plan.dat"},
  };
  for (const SettingsNameCase& c : cases) EXPECT_EQ(settingsNameOf(c.screen), c.settings) << c.screen;
}

}  // namespace
