/*
 * Checks the mapping between the machine's character codes and Unicode in both directions, and the
 * UTF-8 encoding of single characters. Codes 32 to 255 except 127 must survive the round trip; the
 * symbols below 32 and code 127 can be shown but not looked up.
 */
#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(CodePage, EveryPrintableCodeComesBackFromItsCharacter) {
  std::set<char32_t> seen;
  for (int code = 32; code < 256; ++code) {
    if (code == 127) continue;
    const char32_t unicode = unicodeOf(static_cast<uint8_t>(code));
    // A character shown by two codes could lead back to only one of them.
    EXPECT_TRUE(seen.insert(unicode).second) << "code " << code << " shows a character twice";
    EXPECT_EQ(printableCodeOf(unicode), code) << "code " << code;
  }
}

TEST(CodePage, KnownPlaces) {
  struct Place {
    uint8_t code;
    char32_t unicode;
  };
  for (const Place& p : {Place{1, U'\u263A'}, Place{65, U'A'}, Place{127, U'\u2302'},
                         Place{0x80, U'Ç'}, Place{0xB3, U'│'}, Place{0xDB, U'█'},
                         Place{0xE3, U'π'}, Place{0xF8, U'°'}, Place{0xFE, U'■'},
                         Place{0xFF, U'\u00A0'}})
    EXPECT_EQ(unicodeOf(p.code), p.unicode) << int(p.code);
}

TEST(CodePage, TheLowSymbolsAndTheHouseAreNotTyped) {
  for (char32_t unicode : {U'\u263A', U'\u00A7', U'\u00B6', U'\u2302', U'\u20AC'})
    EXPECT_EQ(printableCodeOf(unicode), std::nullopt) << static_cast<uint32_t>(unicode);
}

TEST(CodePage, Utf8OfEachLength) {
  EXPECT_EQ(utf8Of(U'A'), "A");
  EXPECT_EQ(utf8Of(U'°'), "\xC2\xB0");
  EXPECT_EQ(utf8Of(U'█'), "\xE2\x96\x88");
  // This character lies above U+FFFF and needs four bytes.
  EXPECT_EQ(utf8Of(U'\U0001F600'), "\xF0\x9F\x98\x80");
}

}  // namespace
