// The numeric conventions of the machine: rounding a real to a 16-bit integer, the integer part,
// division, and the forms in which numbers are printed and read back from text. Users' old
// screens and files show numbers in exactly these forms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform_error.h"

// True when cint converts the value without an overflow.
inline bool cintFits(double value) { return value > INT16_MIN - 0.5 && value < INT16_MAX + 0.5; }

// Nearest integer, halves away from zero; error 6 (Overflow) outside -32768..32767. Figures are
// turned and revolved pixel by pixel through here, so the rounding is done inline rather than by
// the library: inside the range the fraction left by truncation is exact, and it decides alone.
inline int16_t cint(double value) {
  if (!cintFits(value)) raiseError(ErrorNumber::overflow);
  const int whole = static_cast<int>(value);
  const double fraction = value - whole;
  return static_cast<int16_t>(whole + (fraction >= 0.5) - (fraction <= -0.5));
}

// The integer part of a real: the largest whole number not above it (floor).
double integerPart(double value);

// a / b for reals; error 11 (Division by zero) when b is 0.
inline float divideReal(float a, float b) {
  if (b == 0) raiseError(ErrorNumber::divisionByZero);
  return a / b;
}

// Print form: a sign position (blank or "-"), the digits, one trailing blank: " 105 ", "-.5 ".
// Reals show at most seven significant digits and use the exponent form for large and small values.
std::string printForm(int16_t value);
std::string printForm(float value);

// String form: the print form without its trailing blank (" 105", "-4").
std::string stringForm(int16_t value);
std::string stringForm(float value);

// Write form of a number in a text file: no sign blank, no trailing blank ("2.5", "-4").
std::string writeForm(float value);

// A value right-aligned in a field of "#" digit positions with at most one "."; a value that does
// not fit is written in full after a "%".
std::string formattedForm(std::string_view format, float value);

// A number's text held in place: the most a formatted field of at most 16 places can come to is a
// "%", a sign, the 39 integer digits of the largest real, the point and six decimals; a print form
// is at most a sign, "1.234567E-45" and a blank.
struct FieldText {
  std::array<char, 48> chars{};
  uint8_t size = 0;
  std::string_view view() const { return {chars.data(), size}; }
};
// formattedForm's text made without printf and without the heap, for the fields written at every
// cursor step: nullopt for a field of more than 16 places or more than six after the point, which
// formattedForm writes. A format or value that formattedForm refuses is refused the same way.
std::optional<FieldText> formattedField(std::string_view format, float value);
// printForm's text of a real made the same way, for the numbers printed at every step of a turn;
// a value that printForm refuses is refused the same way.
FieldText printFormText(float value);

// Text to number: blanks are skipped everywhere, reading stops at the first character that cannot
// continue a number, "&H" and "&O" prefixes read hexadecimal and octal, no digits gives 0.
double textToNumber(std::string_view text);

// True when the whole text (blanks aside) is one number within the range of the reals, or empty:
// what a typed answer to a numeric question must be. A number too large to keep is refused like
// any other text that is no number, so the question is asked again rather than ending in error 6.
bool isNumberText(std::string_view text);
