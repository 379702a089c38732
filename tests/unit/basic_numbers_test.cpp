// The machine's numbers: rounding to integers, division, and the printed, written, formatted and
// typed forms. The expected texts are what the old machine shows, so users' old screens and files
// keep reading the same.
#include "platform/basic_numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "platform/platform_error.h"
#include "test_support.h"

namespace {

// The three values with no digits to show: infinity, its negative and NaN. The tests of the
// printed, written, formatted and in-place forms share them and expect error 6 for each.
constexpr float floatInfinity = std::numeric_limits<float>::infinity();
constexpr float floatNaN = std::numeric_limits<float>::quiet_NaN();

TEST(Cint, RoundsHalvesAwayFromZero) {
  struct Case {
    double value;
    int16_t expected;
  };
  // The pair at -0.5 and -2.5 tells rounding away from zero apart from rounding up or to even,
  // which would give 0 and -2. The pair at 32767.4 and -32768.4 lies outside the sixteen-bit range
  // but rounds back into it, so the range has to be judged after rounding.
  const Case cases[] = {{2.5, 3},       {-2.5, -3},         {-0.5, -1},         {0.49, 0},
                        {0.5, 1},       {1.4999, 1},        {-1.5, -2},         {32767.4, 32767},
                        {-32768.4, -32768}, {-32767.5, -32768}, {0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(cint(c.value), c.expected) << c.value;
    // cintFits has to agree with cint at the same edges, since it answers beforehand whether cint
    // would raise the overflow.
    EXPECT_TRUE(cintFits(c.value)) << c.value;
  }
}

TEST(Cint, OverflowsOutsideSixteenBits) {
  // 32767.5 and -32768.5 are the first values past the range on each side: they round to 32768 and
  // -32769. NaN fails ordinary comparisons, so a range check written the wrong way round would let
  // it through.
  const double values[] = {32767.5, -32768.5, 40000, -1e10, std::nan(""), HUGE_VAL, -HUGE_VAL};
  for (double value : values) {
    EXPECT_EQ(errorOf([&] { cint(value); }), 6) << value;
    EXPECT_FALSE(cintFits(value)) << value;
  }
}

TEST(NumberIntegerPart, IsTheFloor) {
  struct Case {
    double value;
    double expected;
  };
  // The negative fractions separate the floor from plain truncation, which would turn -2.5 into -2
  // and -0.01 into 0.
  const Case cases[] = {{-2.5, -3}, {2.5, 2}, {-3, -3}, {0.99, 0}, {-0.01, -1}};
  for (const Case& c : cases) EXPECT_EQ(integerPart(c.value), c.expected) << c.value;
}

TEST(NumberDivision, DividesAndRefusesZeroDivisors) {
  EXPECT_EQ(divideReal(7, 2), 3.5f);
  EXPECT_EQ(divideReal(-1, 4), -0.25f);
  EXPECT_EQ(errorOf([] { divideReal(1, 0); }), 11);
  // A negative zero compares equal to zero and is refused as well. Zero over zero gives the same
  // error 11 instead of a NaN.
  EXPECT_EQ(errorOf([] { divideReal(0, -0.0f); }), 11);
}

TEST(NumberPrintForm, IntegersHaveSignPositionAndTrailingBlank) {
  struct Case {
    int16_t value;
    const char* expected;
  };
  // A value that is not negative gets a blank where the minus would stand, and the print form adds
  // one more blank after the digits.
  const Case cases[] = {{-32768, "-32768 "}, {0, " 0 "}, {105, " 105 "}, {32767, " 32767 "},
                        {-1, "-1 "}};
  for (const Case& c : cases) {
    EXPECT_EQ(printForm(c.value), c.expected);
    // The string form is the print form without its last blank, so adding the blank back lets one
    // table check both.
    EXPECT_EQ(stringForm(c.value) + " ", c.expected);
  }
}

struct RealCase {
  float value;
  const char* expected;
};

// Print form, stated without the frame's trailing blank so the same table checks the string form.
const RealCase realStringForms[] = {
    {0.5f, " .5"},
    {-0.5f, "-.5"},
    {2.5f, " 2.5"},
    {3, " 3"},
    {-4, "-4"},
    {320000, " 320000"},
    {1234567, " 1234567"},
    {9999999, " 9999999"},
    {10000000, " 1E+07"},
    {12345678, " 1.234568E+07"},
    {-12345678, "-1.234568E+07"},
    {9999999.5f, " 1E+07"},
    {99999997952.f, " 1E+11"},  // seven nines and a 7 carry into a new leading digit
    {1234567.5f, " 1234568"},
    {1234568.5f, " 1234569"},  // an exact half goes away from zero, not to the even digit
    {-1234568.5f, "-1234569"},
    {1e-7f, " .0000001"},
    {0.0012345f, " .0012345"},
    {1.5e-7f, " 1.5E-07"},
    {0.00012345f, " 1.2345E-04"},
    {0.1f, " .1"},
    {1.1f, " 1.1"},
    {100.5f, " 100.5"},
    {2.675f, " 2.675"},
    {1.0f / 3, " .3333333"},
    {2.0f / 3, " .6666667"},
    {0, " 0"},
    {-0.0f, " 0"},
    {std::numeric_limits<float>::max(), " 3.402823E+38"},
    {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
};

// The table fixes where the plain form gives way to the exponent. Above, 9999999 stays plain and
// 10000000 becomes 1E+07. Below, a value stays plain while its digits fit in seven decimals:
// .0012345 does, but .00012345 would need eight and becomes 1.2345E-04.
TEST(NumberPrintForm, RealsShowSevenSignificantDigits) {
  for (const RealCase& c : realStringForms) {
    EXPECT_EQ(stringForm(c.value), c.expected) << c.value;
    EXPECT_EQ(printForm(c.value), std::string(c.expected) + " ") << c.value;
  }
}

// Infinity and NaN raise the overflow error in the printed, the written and the formatted form
// alike, so no text such as "inf" reaches a screen or a file.
TEST(NumberPrintForm, ValuesNoFormCanShowOverflow) {
  const float values[] = {floatInfinity, -floatInfinity, floatNaN};
  for (float value : values) {
    EXPECT_EQ(errorOf([&] { printForm(value); }), 6) << value;
    EXPECT_EQ(errorOf([&] { writeForm(value); }), 6) << value;
    EXPECT_EQ(errorOf([&] { formattedForm("###", value); }), 6) << value;
  }
}

TEST(NumberWriteForm, HasNoBlanks) {
  // The digits and the change to an exponent are those of the print form, but the blank for a plus
  // sign and the trailing blank are gone. Negative zero loses its sign here too.
  const RealCase cases[] = {{2.5f, "2.5"}, {-4, "-4"},       {5, "5"},  {0.5f, ".5"},
                            {-0.5f, "-.5"}, {1e7f, "1E+07"}, {0, "0"}, {-0.0f, "0"},
                            {0.1f, ".1"},   {-1.5e-7f, "-1.5E-07"}};
  for (const RealCase& c : cases) EXPECT_EQ(writeForm(c.value), c.expected) << c.value;
}

TEST(FormattedForm, RightAlignsRoundedValues) {
  struct Case {
    const char* format;
    float value;
    const char* expected;
  };
  // Rounding goes half away from zero at the last decimal of the field: 0.125 in two decimals is
  // 0.13. The minus takes a position of the field and survives when the digits round to nothing,
  // as -0.0004 gives -0.000, while a true negative zero shows no sign.
  const Case cases[] = {
      {"#", 2.5f, "3"},
      {"#", 7, "7"},
      {"##", 7, " 7"},
      {"######", 153, "   153"},
      {"####.#", 5, "   5.0"},
      {"#####.", 3, "    3."},
      {"##.###", 0.5f, " 0.500"},
      {"##.###", 0.125f, " 0.125"},
      {"###.##", 0.125f, "  0.13"},
      {"##.###", -0.5f, "-0.500"},
      {"#.####", -0.5f, "-.5000"},  // the 0 gives way to the sign
      {"#.####", 0.5f, "0.5000"},
      {"##.###", -0.0004f, "-0.000"},
      {"#", -0.0f, "0"},
      {"###.##", 2.675f, "  2.68"},  // seven digits first (2.675000), then the exact half
      {"####.#", -12.25f, " -12.3"},
      {".##", 0.5f, ".50"},
      {"#####.", 12345, "12345."},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formattedForm(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(FormattedForm, WritesWhatDoesNotFitInFullAfterPercent) {
  struct Case {
    const char* format;
    float value;
    const char* expected;
  };
  // Whether a value fits is judged after rounding and with its sign: 9.5 in one position becomes
  // 10 and overflows it, and -0.125 needs two positions for -0. The decimals of the format still
  // apply behind the percent sign. 12345678 keeps seven significant digits and fills up with a
  // zero, giving 12345680.
  const Case cases[] = {
      {"#", 10, "%10"},
      {"#", -1, "%-1"},
      {"#", 9.5f, "%10"},
      {"###.##", 1000, "%1000.00"},
      {"###.##", 999.995f, "%1000.00"},  // 999.9949951... is 999.9950 in seven digits
      {"#", -0.125f, "%-0"},
      {"#.#", -1.5f, "%-1.5"},
      {"#####.", 1234567, "%1234567."},
      {"######", 12345678, "%12345680"},
      {".##", 1.5f, "%1.50"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(formattedForm(c.format, c.value), c.expected) << c.format << " " << c.value;
}

TEST(FormattedForm, RefusesFormatsWithoutADigitField) {
  // Error 5 meets a format without a digit position, one with a second point, and one with a
  // character other than # and the point.
  const char* formats[] = {"", ".", "#.#.#", "#,###", "$##"};
  for (const char* format : formats)
    EXPECT_EQ(errorOf([&] { formattedForm(format, 1); }), 5) << '"' << format << '"';
}

// The field written in place against formattedForm: every field the program prints and the
// widest the in-place form takes, over the reals at every edge of the rounding (powers of ten and
// their neighbours, halves at each decimal, nines that carry, the largest and the tiniest reals),
// the positions and distances the status row shows, and random reals of every size.
std::vector<float> edgeReals() {
  std::vector<float> values = {0, 1e-30f, std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::max(), 0x1p-21f, 0x1p-22f,
                               0.99999994f, 9999999.5f, 12345678, 0.1f, 1.0f / 3};
  // The powers stop at 37 because 5E+38 is already beyond the largest single, and the cast would
  // have no defined result.
  for (int exponent = -8; exponent <= 37; ++exponent)
    for (double digits : {1.0, 5.0, 9.5, 9.95, 9.995, 9.9995, 9.99995, 9.999995, 1.2345675})
      values.push_back(static_cast<float>(digits * std::pow(10.0, exponent)));
  // The count is taken before the loop, which appends to the same vector; testing against the
  // growing size would never end.
  const size_t edges = values.size();
  for (size_t i = 0; i < edges; ++i) {
    values.push_back(std::nextafter(values[i], 0.0f));
    // The neighbour above the largest single is infinity. It is left out because the forms raise
    // error 6 for it, and these reals are for comparing texts.
    if (const float above = std::nextafter(values[i], floatInfinity); std::isfinite(above))
      values.push_back(above);
  }
  // Dividing by the scales spreads the positions from small fractions to numbers of seven digits:
  // 1 / 64 is 0.015625 and 640 / 0.0003 is about 2133333.
  for (int x = 0; x <= 640; ++x)
    for (float scale : {64.0f, 32.0f, 1.0f, 2.0f, 0.5f, 21.333334f, 0.0123f, 3e-4f})
      values.push_back(x / scale);
  // The fixed seed draws the same reals on each run, so a failure can be repeated.
  std::mt19937 random(22);
  // 0x7F7FFFFF is the bit pattern of the largest finite single; the next one up is infinity.
  // Drawing the bits evenly spreads the values over the exponents, where drawing the value evenly
  // would give almost only huge numbers.
  std::uniform_int_distribution<uint32_t> bits(0, 0x7F7FFFFF);  // every finite magnitude
  std::uniform_real_distribution<float> near(0, 2000);
  for (int i = 0; i < 10000; ++i) {
    values.push_back(std::bit_cast<float>(bits(random)));
    values.push_back(near(random));
  }
  // The negatives come last so that they mirror the neighbours and random reals too. The size is
  // fixed first, as the loop appends to what it reads.
  for (size_t i = 0, all = values.size(); i < all; ++i) values.push_back(-values[i]);
  return values;
}

TEST(FormattedField, WritesWhatFormattedFormWrites) {
  const char* formats[] = {"#",      "##",     "##.###", "###.##",           "####.#",  "#####.",
                           "######", ".##",    "#.#",    "################", ".######", "#.######",
                           "#########.######"};
  const std::vector<float> values = edgeReals();
  for (const char* format : formats)
    for (float value : values) {
      const std::optional<FieldText> field = formattedField(format, value);
      // Stops the test before the empty result of a refused field would be read on the next line.
      ASSERT_TRUE(field) << format;
      // ASSERT ends the test at the first difference, since one mistake could otherwise fail for
      // thousands of reals. The hexadecimal form names the exact single, which a rounded decimal
      // would not.
      ASSERT_EQ(field->view(), formattedForm(format, value))
          << format << " " << std::hexfloat << value;
    }
}

TEST(FormattedField, RefusesWhatFormattedFormRefusesAndLeavesWideFieldsToIt) {
  for (const char* format : {"", ".", "#.#.#", "$##"})
    EXPECT_EQ(errorOf([&] { formattedField(format, 1); }), 5) << '"' << format << '"';
  for (float value : {floatInfinity, -floatInfinity, floatNaN})
    EXPECT_EQ(errorOf([&] { formattedField("##.###", value); }), 6) << value;
  // An empty result is not an error: it leaves the field to formattedForm. The limits lie just
  // above the widest formats of the test before, six decimals and sixteen positions; these have
  // seven decimals and seventeen positions.
  for (const char* format : {"#.#######", "#################"})
    EXPECT_FALSE(formattedField(format, 1)) << format;
}

// The print form written in place against printForm, over the same reals and, for the tiniest,
// whose digits it works out another way, the same digits at every power of ten down to the last.
TEST(PrintFormText, WritesWhatPrintFormWrites) {
  std::vector<float> values = edgeReals();
  // This range carries on below the -8 where edgeReals begins and runs past the smallest single,
  // about 1.4E-45, so some products round to zero. The last two digit strings are those of the
  // smallest normal and the largest single.
  for (int exponent = -46; exponent <= -9; ++exponent)
    for (double digits : {1.0, 5.0, 9.5, 9.9999995, 1.2345675, 1.17549435, 3.4028235}) {
      const auto value = static_cast<float>(digits * std::pow(10.0, exponent));
      for (float near : {value, std::nextafter(value, 0.0f), std::nextafter(value, floatInfinity)})
        values.insert(values.end(), {near, -near});
    }
  // The smallest normal single and its neighbour below, the largest subnormal, stand on either
  // side of the change in how singles are stored.
  values.push_back(std::numeric_limits<float>::min());
  values.push_back(std::nextafter(std::numeric_limits<float>::min(), 0.0f));
  for (float value : values)
    ASSERT_EQ(printFormText(value).view(), printForm(value)) << std::hexfloat << value;
  for (float value : {floatInfinity, -floatInfinity, floatNaN})
    EXPECT_EQ(errorOf([&] { printFormText(value); }), 6) << value;
}

TEST(TextToNumber, ReadsUntilTheNumberCannotContinue) {
  struct Case {
    const char* text;
    double expected;
  };
  // Blanks are skipped even inside the number, so "1 2" is 12. Reading stops at the first
  // character that cannot continue it and keeps what came before: an exponent without digits
  // counts for nothing, and text with no digits at the start is 0. The expected 0.1 is a double,
  // so the result must not pass through a single.
  const Case cases[] = {
      {"12", 12},         {" -  4", -4},   {"1 2", 12},        {"\t3\n", 3},     {"+5", 5},
      {"1E3", 1000},      {"2.5e-1", 0.25}, {"1d2", 100},      {"1D+2", 100},    {".5", 0.5},
      {"5.", 5},          {"1,5", 1},      {"12abc", 12},      {"1.5.5", 1.5},   {"1E", 1},
      {"2E+x", 2},        {"abc", 0},      {"", 0},            {"-", 0},         {".", 0},
      {"--5", 0},         {"E5", 0},       {"0.1", 0.1},       {"0.3", 0.3},
      {"123456789012345678", 123456789012345678.0},
  };
  for (const Case& c : cases) EXPECT_EQ(textToNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextToNumber, ReadsHexadecimalAndOctalAsSixteenBits) {
  struct Case {
    const char* text;
    double expected;
  };
  // The value keeps its low sixteen bits and is read as signed: FFFF is 65535 - 65536 = -1, and
  // 10001 leaves 1. Without a letter the digits are octal, so &17 is 8 + 7 = 15 and &8 stops at
  // once with 0. A minus in front applies to the finished value.
  const Case cases[] = {
      {"&H7FFF", 32767}, {"&HFFFF", -1},  {"&hff", 255},    {"&H8000", -32768},
      {"&O17", 15},      {"&o17", 15},    {"&17", 15},      {"&H10001", 1},
      {"&H1G", 1},       {"&8", 0},       {"&H", 0},        {"-&H10", -16},
      {"& H F F", 255},
  };
  for (const Case& c : cases) EXPECT_EQ(textToNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextToNumber, OverflowsBeyondTheRealRange) {
  // The limit is that of a single, about 3.4E+38, although the result is a double that could hold
  // 1E39.
  EXPECT_EQ(errorOf([] { textToNumber("1E39"); }), 6);
  EXPECT_EQ(errorOf([] { textToNumber("-1E39"); }), 6);
  EXPECT_EQ(textToNumber("3E38"), 3e38);
}

TEST(IsNumberText, AcceptsOneWholeNumberWithinTheRealsOrNothing) {
  struct Case {
    const char* text;
    bool expected;
  };
  // Stricter than textToNumber, which reads 12 from "12a" and 0 from "-": here the whole text must
  // be used up and hold digits, though an empty or blank text passes. A number out of range gives
  // false instead of the overflow error.
  const Case cases[] = {
      {"12", true},    {" - 4", true},   {"1e3", true},   {"&HFF", true},  {"", true},
      {"  \t", true},  {".5", true},     {"5.", true},    {"&17", true},   {"3E38", true},
      {"12a", false},  {"1,2", false},   {".", false},    {"-", false},    {"+", false},
      {"1.2.3", false}, {"&", false},    {"&H", false},   {"&HFG", false}, {"&9", false},
      {"E5", false},   {"--1", false},   {"1E39", false}, {"-1e39", false}, {"1D999", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isNumberText(c.text), c.expected) << '"' << c.text << '"';
}

}  // namespace
