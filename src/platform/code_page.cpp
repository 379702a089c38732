// Code page 437: the symbols of the low codes, ASCII, the house at 127, then the accented
// letters, the line-drawing pieces, Greek and mathematics of the upper half.
#include "platform/code_page.h"

#include <array>

namespace {

constexpr std::array<char16_t, 32> lowCodes{
    u' ',     u'\u263A', u'\u263B', u'\u2665', u'\u2666', u'\u2663', u'\u2660', u'\u2022',
    u'\u25D8', u'\u25CB', u'\u25D9', u'\u2642', u'\u2640', u'\u266A', u'\u266B', u'\u263C',
    u'\u25BA', u'\u25C4', u'\u2195', u'\u203C', u'\u00B6', u'\u00A7', u'\u25AC', u'\u21A8',
    u'\u2191', u'\u2193', u'\u2192', u'\u2190', u'\u221F', u'\u2194', u'\u25B2', u'\u25BC'};

constexpr char16_t house = u'\u2302';

constexpr std::array<char16_t, 128> highCodes{
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■',
    u'\u00A0'};

}  // namespace

// The three ranges are tested in ascending order because each table is indexed from the start of
// its own range: 32 entries for codes 0..31, and 128 for codes 128..255, so code 130 reads
// highCodes[2]. ASCII needs no table, as its codes equal their Unicode values.
char32_t unicodeOf(uint8_t code) {
  if (code < 32) return lowCodes[code];
  if (code < 127) return code;
  if (code == 127) return house;
  return highCodes[code - 128];
}

std::optional<uint8_t> printableCodeOf(char32_t unicode) {
  if (unicode >= 32 && unicode < 127) return static_cast<uint8_t>(unicode);
  // The counter is an int because a uint8_t could never reach 256 and the loop would not end.
  for (int code = 128; code < 256; ++code)
    if (highCodes[code - 128] == unicode) return static_cast<uint8_t>(code);
  return std::nullopt;
}

// The bounds 0x80, 0x800 and 0x10000 are where one, two and three bytes run out of payload bits.
// U+00E9 takes two: 0xE9 >> 6 is 3, giving 0xC3, and the low six bits 0x29 give 0xA9.
std::string utf8Of(char32_t unicode) {
  std::string bytes;
  if (unicode < 0x80) {
    bytes += static_cast<char>(unicode);
  } else if (unicode < 0x800) {
    bytes += static_cast<char>(0xC0 | unicode >> 6);
    bytes += static_cast<char>(0x80 | (unicode & 0x3F));
  } else if (unicode < 0x10000) {
    bytes += static_cast<char>(0xE0 | unicode >> 12);
    bytes += static_cast<char>(0x80 | (unicode >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (unicode & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | unicode >> 18);
    bytes += static_cast<char>(0x80 | (unicode >> 12 & 0x3F));
    bytes += static_cast<char>(0x80 | (unicode >> 6 & 0x3F));
    bytes += static_cast<char>(0x80 | (unicode & 0x3F));
  }
  return bytes;
}

char32_t nextCodePoint(std::string_view text, size_t& at) {
  constexpr char32_t invalid = 0xFFFD;
  // The caller must ensure that at is inside the text. The lead byte is consumed even when it is
  // invalid, so a loop over the text moves forward.
  const auto lead = static_cast<uint8_t>(text[at++]);
  if (lead < 0x80) return lead;
  const int continuations = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (continuations < 0) return invalid;
  // The mask keeps the payload bits of the lead byte: five, four or three for one, two or three
  // continuation bytes. E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
  char32_t unicode = lead & (0x3F >> continuations);
  for (int i = 0; i < continuations; ++i) {
    // The byte that breaks a sequence is not consumed, so the next call reads it as a character of
    // its own.
    if (at >= text.size() || (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80) return invalid;
    unicode = unicode << 6 | (static_cast<uint8_t>(text[at++]) & 0x3F);
  }
  return unicode;
}
