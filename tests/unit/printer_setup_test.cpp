// The set-up's code lists, cut at every single blank into byte codes, and the default printer
// file in print form.
#include "printing/printer_setup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>
#include <string>

#include "platform/disk.h"
#include "session/session_state.h"
#include "test_support.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// A text with n blanks gives n + 1 codes. In "27  15" the two blanks enclose an empty piece, so
// the codes are 27, 0, 15. Fractions are rounded, 12.5 to 13, and &H1B is read as hexadecimal 27.
TEST(CodeList, EveryBlankEndsAPieceAndAnEmptyOrNonNumericPieceIsZero) {
  const struct {
    // Expected codes with a zero byte need the s suffix, or the string would end at that zero.
    std::string text, codes;
  } cases[] = {
      {"27 15 27 65 10", "\x1b\x0f\x1b" "A\n"},
      {" 27 65 12", "\0\x1b" "A\x0c"s},  // an empty pitch text before the step text
      {" ", "\0\0"s},                      // two empty answers
      {"27  15", "\x1b\0\x0f"s},
      {"12.5 x &H1B 255 0", "\x0d\0\x1b\xff\0"s},
  };
  for (const auto& c : cases) EXPECT_EQ(codeList(c.text), c.codes) << c.text;
}

// Two limits apply: 256 and -1 fit a 16-bit integer but no byte, while 40000 is beyond 32767 and
// gives the overflow instead.
TEST(CodeList, ACodeOutsideAByteIsAnErrorAndOneOutsideTheIntegersAnOverflow) {
  EXPECT_EQ(errorOf([] { codeList("27 256"); }), int16_t(ErrorNumber::illegalFunctionCall));
  EXPECT_EQ(errorOf([] { codeList("-1"); }), int16_t(ErrorNumber::illegalFunctionCall));
  EXPECT_EQ(errorOf([] { codeList("27 40000"); }), int16_t(ErrorNumber::overflow));
  // The range is checked after rounding: -0.4 becomes 0 and 255.4 becomes 255.
  EXPECT_EQ(errorOf([] { codeList("-0.4 255.4"); }), noError);
}

TEST(DefaultPrinter, IsTheNumberInPrintFormOnOneLine) {
  // mkdtemp writes the folder's real name over the six X's, so the pattern must be a writable
  // string.
  std::string pattern = (fs::temp_directory_path() / "merigraf-default-XXXXXX").string();
  const fs::path home = mkdtemp(pattern.data());
  auto p = std::make_unique<Program>();
  mapStandardDrives(p->machine.disk, home);
  const struct {
    int16_t number;
    std::string bytes;
  } cases[] = {{7, " 7 \r\n\x1a"}, {0, " 0 \r\n\x1a"}, {-3, "-3 \r\n\x1a"}, {12, " 12 \r\n\x1a"}};
  // All cases write the same file, so each call must replace the earlier content. The place before
  // the digits holds a blank or the minus sign.
  for (const auto& c : cases) {
    writeDefaultPrinter(*p, c.number);
    EXPECT_EQ(fileBytes(home / "mergf.dft"), c.bytes) << c.number;
  }
  fs::remove_all(home);
}

}  // namespace
