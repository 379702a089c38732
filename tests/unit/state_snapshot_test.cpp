// The reals of a state snapshot: the shortest text that reads back as the same float, in the form
// std::to_chars gives it, so that snapshots read the same from every build.
#include "session/state_snapshot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

TEST(ShortestFloatText, IsTheShorterOfFixedAndScientificAndReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  const Case cases[] = {
      {0.0f, "0"},           {-0.0f, "-0"},           {0.1f, "0.1"},         {0.3f, "0.3"},
      {-2.5f, "-2.5"},       {12345.678f, "12345.678"}, {100.0f, "100"},     {16777216.0f, "16777216"},
      {123456789.0f, "123456792"}, {1e10f, "1e+10"},  {1e15f, "1e+15"},      {0.0001f, "1e-04"},
      {0.00001f, "1e-05"},   {1.5e-5f, "1.5e-05"},    {1e-10f, "1e-10"},
      {std::numeric_limits<float>::max(), "3.4028235e+38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shortestFloatText(c.value), c.text) << c.text;
    EXPECT_EQ(std::strtof(shortestFloatText(c.value).c_str(), nullptr), c.value) << c.text;
  }
}

}  // namespace
