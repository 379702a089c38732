// How the machine rounds, divides, prints and reads numbers. Reals are printed from their exact
// decimal value rounded to seven significant digits, so the digits on screen and in files match
// the old machine's, whatever the binary value happens to be.
#include "platform/basic_numbers.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/platform_error.h"

namespace {


constexpr int significantDigits = 7;
constexpr int largestFixedExponent = significantDigits - 1;  // 9999999 prints whole, 1E+07 not
constexpr int mostFixedDecimals = 7;                          // .0000001 prints fixed, 1.5E-07 not

// A non-negative decimal 0.d1d2...dn x 10^pointPosition; no leading or trailing zero digits, so
// zero has no digits at all.
struct Decimal {
  std::string digits;
  int pointPosition = 0;

  bool isZero() const { return digits.empty(); }
  int digitCount() const { return static_cast<int>(digits.size()); }
};

void dropTrailingZeros(Decimal& decimal) {
  while (!decimal.digits.empty() && decimal.digits.back() == '0') decimal.digits.pop_back();
  if (decimal.isZero()) decimal.pointPosition = 0;
}

// Every float is a finite binary fraction, and 120 digits after the first are enough to write
// the longest of them out in full; the C library prints those digits exactly.
Decimal exactDecimal(float value) {
  char text[160];
  std::snprintf(text, sizeof text, "%.120e", std::fabs(static_cast<double>(value)));
  const std::string_view written(text);
  const std::size_t exponentAt = written.find('e');
  Decimal decimal;
  decimal.digits = std::string(1, written[0]) + std::string(written.substr(2, exponentAt - 2));
  decimal.pointPosition = std::atoi(text + exponentAt + 1) + 1;
  dropTrailingZeros(decimal);
  return decimal;
}

// One unit up in the last kept digit; trailing nines turn into zeros, which need not be kept.
void addUnitInLastDigit(Decimal& decimal) {
  while (!decimal.digits.empty() && decimal.digits.back() == '9') decimal.digits.pop_back();
  if (decimal.digits.empty()) {
    decimal.digits = "1";
    ++decimal.pointPosition;
  } else {
    ++decimal.digits.back();
  }
}

// Keeps the first `kept` digits, rounding the magnitude half away from zero. A negative count
// rounds at a position left of the first digit, which leaves less than half a unit: zero.
Decimal roundToDigits(Decimal decimal, int kept) {
  if (kept >= decimal.digitCount()) return decimal;
  const bool roundsUp = kept >= 0 && decimal.digits[kept] >= '5';
  decimal.digits.resize(std::max(kept, 0));
  if (roundsUp) addUnitInLastDigit(decimal);
  dropTrailingZeros(decimal);
  return decimal;
}

Decimal roundToDecimals(const Decimal& decimal, int decimals) {
  return roundToDigits(decimal, decimal.pointPosition + decimals);
}

Decimal sevenDigitDecimal(float value) {
  if (!std::isfinite(value)) raiseError(ErrorNumber::overflow);
  return roundToDigits(exactDecimal(value), significantDigits);
}

std::string zeros(int count) { return std::string(std::max(count, 0), '0'); }

// The digits before the point, without leading zeros; empty when the integer part is zero.
std::string integerDigits(const Decimal& decimal) {
  if (decimal.pointPosition <= 0) return "";
  const int shown = std::min(decimal.pointPosition, decimal.digitCount());
  return decimal.digits.substr(0, shown) + zeros(decimal.pointPosition - shown);
}

// The digits after the point, up to the last non-zero one.
std::string fractionDigits(const Decimal& decimal) {
  if (decimal.pointPosition >= decimal.digitCount()) return "";
  return zeros(-decimal.pointPosition) + decimal.digits.substr(std::max(decimal.pointPosition, 0));
}

std::string fixedText(const Decimal& decimal) {
  const std::string fraction = fractionDigits(decimal);
  return integerDigits(decimal) + (fraction.empty() ? "" : "." + fraction);
}

std::string exponentText(const Decimal& decimal) {
  const int exponent = decimal.pointPosition - 1;
  const int size = std::abs(exponent);
  std::string text = decimal.digits.substr(0, 1);
  if (decimal.digitCount() > 1) text += "." + decimal.digits.substr(1);
  text += exponent < 0 ? "E-" : "E+";
  text += static_cast<char>('0' + size / 10);
  text += static_cast<char>('0' + size % 10);
  return text;
}

bool needsExponent(const Decimal& decimal) {
  const int exponent = decimal.pointPosition - 1;
  const int decimals = decimal.digitCount() - decimal.pointPosition;
  return exponent > largestFixedExponent || decimals > mostFixedDecimals;
}

// The digits of a real without its sign: "2.5", ".5", "1.234568E+07", "0".
std::string magnitudeText(float value) {
  const Decimal decimal = sevenDigitDecimal(value);
  if (decimal.isZero()) return "0";
  return needsExponent(decimal) ? exponentText(decimal) : fixedText(decimal);
}

std::string signPosition(bool negative) { return negative ? "-" : " "; }

// --- Formatted output -------------------------------------------------------------------------

struct NumberField {
  int integerPlaces = 0;
  int decimalPlaces = 0;
  bool hasPoint = false;

  std::size_t width() const {
    return static_cast<std::size_t>(integerPlaces + decimalPlaces + (hasPoint ? 1 : 0));
  }
};

NumberField parseField(std::string_view format) {
  NumberField field;
  for (char c : format) {
    if (c == '.' && !field.hasPoint)
      field.hasPoint = true;
    else if (c == '#')
      ++(field.hasPoint ? field.decimalPlaces : field.integerPlaces);
    else
      raiseError(ErrorNumber::illegalFunctionCall);
  }
  if (field.integerPlaces + field.decimalPlaces == 0) raiseError(ErrorNumber::illegalFunctionCall);
  return field;
}

std::string rightAligned(const std::string& text, std::size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

// --- Numbers written in place ------------------------------------------------------------------
//
// The same rounding as formattedForm and printForm, on integers: the exact value of a real is a
// 128-bit integer times a power of ten (or, for the tiniest, its first digits are), its first eight
// digits decide the seven kept, and those decide the decimals kept.

using Wide = unsigned __int128;

constexpr int widestDecimalPlaces = 6;
constexpr size_t widestField = 16;
// A real m x 2^-k with k up to this is m x 5^k x 10^-k, and m x 5^k fits in 128 bits.
constexpr int mostExactHalvings = 44;
// The tiniest real, 2^-149, needs 5^53 to bring eight of its digits before the point.
constexpr int mostFives = 55;

template <int count>
constexpr std::array<Wide, count> powersOf(int base) {
  std::array<Wide, count> powers{};
  Wide power = 1;
  for (Wide& p : powers) {
    p = power;
    power *= base;
  }
  return powers;
}

constexpr auto powersOfTen = powersOf<39>(10);
constexpr auto powersOfFive = powersOf<mostFives + 1>(5);

int bitWidth(Wide n) {
  const auto high = static_cast<uint64_t>(n >> 64), low = static_cast<uint64_t>(n);
  return high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(low);
}

// Digits of n > 0: the estimate from the bit width is never more than one short.
int decimalDigits(Wide n) {
  const int estimate = bitWidth(n) * 1233 >> 12;
  return estimate + (n >= powersOfTen[estimate]);
}

// At most seven digits with no trailing zero, the point after the first pointPosition of them.
struct ShortDecimal {
  uint32_t digits = 0;  // 0 for zero
  int count = 0;
  int pointPosition = 0;
};

ShortDecimal shortDecimal(uint32_t digits, int count, int pointPosition) {
  if (digits == 0) return {};
  while (digits % 10 == 0) {
    digits /= 10;
    --count;
  }
  return {digits, count, pointPosition};
}

// mantissa x 5^fives / 2^halvings rounded down, for a quotient known to hold in 128 bits: the
// product, up to 152 bits, is taken in a high and a low part.
Wide fivesOverHalvings(uint32_t mantissa, int fives, int halvings) {
  const Wide power = powersOfFive[fives];
  const Wide low = static_cast<Wide>(static_cast<uint64_t>(power)) * mantissa;
  const Wide high = static_cast<Wide>(static_cast<uint64_t>(power >> 64)) * mantissa;
  if (halvings >= 64) return (high + (low >> 64)) >> (halvings - 64);
  return (high << (64 - halvings)) + (low >> halvings);
}

// A real's exact value as n x 10^exponent, or for the tiniest reals the part of it before the
// point once it is moved far enough right to leave at least eight digits there.
void decimalOf(float magnitude, Wide& n, int& exponent) {
  int binaryExponent = 0;
  const float fraction = std::frexp(magnitude, &binaryExponent);
  const auto mantissa = static_cast<uint32_t>(std::ldexp(fraction, 24));
  const int shift = binaryExponent - 24;
  if (shift >= 0) {
    n = static_cast<Wide>(mantissa) << shift;
    exponent = 0;
  } else if (-shift <= mostExactHalvings) {
    n = mantissa * powersOfFive[-shift];
    exponent = shift;
  } else {
    // The mantissa is at least 2^23, so the real is at least 2^(shift + 23): times 10^fives it
    // comes to at least 10^8.
    const int fives = 9 + ((-shift - 23) * 1233 >> 12);
    n = fivesOverHalvings(mantissa, fives, -shift - fives);
    exponent = -fives;
  }
}

// The real rounded half up to seven significant digits: `digits` of seven digits (0 for zero)
// times 10^(pointPosition - 7), as sevenDigitDecimal rounds it.
struct SevenDigits {
  uint32_t digits = 0;
  int pointPosition = 0;
};

SevenDigits sevenDigitsOf(float magnitude) {
  if (magnitude == 0) return {};
  Wide n = 0;
  int exponent = 0;
  decimalOf(magnitude, n, exponent);
  const int length = decimalDigits(n);
  const Wide firstEight = length >= 8 ? n / powersOfTen[length - 8] : n * powersOfTen[8 - length];
  SevenDigits seven{static_cast<uint32_t>(firstEight / 10) + (firstEight % 10 >= 5),
                    length + exponent};
  if (seven.digits == 10'000'000) {
    seven.digits = 1'000'000;
    ++seven.pointPosition;
  }
  return seven;
}

// The seven-digit value rounded half up again to `decimals` after the point, as
// roundToDecimals rounds it.
ShortDecimal roundedShortDecimal(float magnitude, int decimals) {
  const SevenDigits seven = sevenDigitsOf(magnitude);
  const int kept = seven.pointPosition + decimals;
  if (kept >= 7) return shortDecimal(seven.digits, 7, seven.pointPosition);
  if (kept < 0) return {};
  const auto unit = static_cast<uint32_t>(powersOfTen[7 - kept]);
  const uint32_t digits = seven.digits / unit + (seven.digits % unit >= unit / 2);
  // Nines carried over become one digit more in front: 9.9996 to three decimals is 10.
  if (digits == powersOfTen[kept]) return shortDecimal(1, 1, seven.pointPosition + 1);
  return shortDecimal(digits, kept, seven.pointPosition);
}

struct FieldWriter {
  FieldText& text;
  void put(char c) { text.chars[text.size++] = c; }
  void zeros(int count) {
    for (int i = 0; i < count; ++i) put('0');
  }
  // Digits first..last-1 of the decimal's digits, counted from the left.
  void digits(const ShortDecimal& decimal, int first, int last) {
    for (int i = first; i < last; ++i) {
      const auto place = static_cast<uint32_t>(powersOfTen[decimal.count - 1 - i]);
      put(static_cast<char>('0' + decimal.digits / place % 10));
    }
  }
  // The digits before the point, without leading zeros; none when the integer part is zero.
  void integerDigits(const ShortDecimal& decimal) {
    if (decimal.pointPosition <= 0) return;
    const int shown = std::min(decimal.pointPosition, decimal.count);
    digits(decimal, 0, shown);
    zeros(decimal.pointPosition - shown);
  }
  // The digits after the point, up to the last non-zero one; returns how many they are.
  int fractionDigits(const ShortDecimal& decimal) {
    if (decimal.pointPosition >= decimal.count) return 0;
    zeros(-decimal.pointPosition);
    digits(decimal, std::max(decimal.pointPosition, 0), decimal.count);
    return decimal.count - decimal.pointPosition;
  }
};

int integerLength(const ShortDecimal& decimal) { return std::max(decimal.pointPosition, 0); }

int fractionLength(const NumberField& field) {
  return field.hasPoint ? field.decimalPlaces + 1 : 0;
}

// The number as formattedForm lays it out: sign, integer digits (or a 0 when they are none and
// `zero` asks for it), then the point and the decimals.
void writeNumber(FieldWriter& out, const ShortDecimal& decimal, const NumberField& field,
                 bool negative, bool zero) {
  if (negative) out.put('-');
  if (decimal.pointPosition > 0) out.integerDigits(decimal);
  else if (zero) out.put('0');
  if (!field.hasPoint) return;
  out.put('.');
  out.zeros(field.decimalPlaces - out.fractionDigits(decimal));
}

// printForm's digits: "2.5", ".5", "1.234568E+07", "0".
void writeMagnitude(FieldWriter& out, const ShortDecimal& decimal) {
  if (decimal.digits == 0) {
    out.put('0');
    return;
  }
  const int exponent = decimal.pointPosition - 1;
  const int decimals = decimal.count - decimal.pointPosition;
  if (exponent <= largestFixedExponent && decimals <= mostFixedDecimals) {
    out.integerDigits(decimal);
    if (decimal.pointPosition < decimal.count) out.put('.');
    out.fractionDigits(decimal);
    return;
  }
  out.digits(decimal, 0, 1);
  if (decimal.count > 1) out.put('.');
  out.digits(decimal, 1, decimal.count);
  const int size = std::abs(exponent);
  out.put('E');
  out.put(exponent < 0 ? '-' : '+');
  out.put(static_cast<char>('0' + size / 10));
  out.put(static_cast<char>('0' + size % 10));
}

}  // namespace

double integerPart(double value) { return std::floor(value); }


std::string printForm(int16_t value) { return stringForm(value) + " "; }

std::string printForm(float value) { return stringForm(value) + " "; }

std::string stringForm(int16_t value) {
  const int wide = value;
  return signPosition(wide < 0) + std::to_string(std::abs(wide));
}

std::string stringForm(float value) { return signPosition(value < 0) + magnitudeText(value); }

std::string writeForm(float value) { return (value < 0 ? "-" : "") + magnitudeText(value); }

// The integer part keeps a 0 where the field has room for it; a negative value may give up that
// 0 to make room for its sign. What fits in no way is written whole after a "%".
std::string formattedForm(std::string_view format, float value) {
  const NumberField field = parseField(format);
  const Decimal rounded = roundToDecimals(sevenDigitDecimal(value), field.decimalPlaces);
  const std::string sign = value < 0 ? "-" : "";
  const std::string integer = integerDigits(rounded);
  std::string fraction;
  if (field.hasPoint) {
    fraction = "." + fractionDigits(rounded);
    fraction += zeros(field.decimalPlaces + 1 - static_cast<int>(fraction.size()));
  }
  const std::string withZero = sign + (integer.empty() ? "0" : integer) + fraction;
  if (withZero.size() <= field.width()) return rightAligned(withZero, field.width());
  const std::string withoutZero = sign + integer + fraction;
  if (field.decimalPlaces > 0 && withoutZero.size() <= field.width())
    return rightAligned(withoutZero, field.width());
  return "%" + withZero;
}

std::optional<FieldText> formattedField(std::string_view format, float value) {
  const NumberField field = parseField(format);
  if (field.width() > widestField || field.decimalPlaces > widestDecimalPlaces) return std::nullopt;
  if (!std::isfinite(value)) raiseError(ErrorNumber::overflow);
  const ShortDecimal decimal = roundedShortDecimal(std::fabs(value), field.decimalPlaces);
  const bool negative = value < 0;
  const int integer = integerLength(decimal);
  const size_t withZero = negative + std::max(integer, 1) + fractionLength(field);
  const size_t withoutZero = negative + integer + fractionLength(field);
  FieldText text;
  FieldWriter out{text};
  bool zero = true;
  if (withZero > field.width()) {
    zero = !(field.decimalPlaces > 0 && withoutZero <= field.width());
    if (zero) out.put('%');
  }
  const size_t written = zero ? withZero : withoutZero;
  for (size_t i = written; i < field.width(); ++i) out.put(' ');
  writeNumber(out, decimal, field, negative, zero);
  return text;
}

FieldText printFormText(float value) {
  if (!std::isfinite(value)) raiseError(ErrorNumber::overflow);
  const SevenDigits seven = sevenDigitsOf(std::fabs(value));
  FieldText text;
  FieldWriter out{text};
  out.put(value < 0 ? '-' : ' ');
  writeMagnitude(out, shortDecimal(seven.digits, 7, seven.pointPosition));
  out.put(' ');
  return text;
}

// --- Reading numbers from text ----------------------------------------------------------------

namespace {

struct NumberScan {
  double value = 0;
  bool hasDigits = false;
  std::size_t end = 0;  // where reading stopped
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }
bool isExponentMarker(char c) { return c == 'E' || c == 'e' || c == 'D' || c == 'd'; }

std::string withoutBlanks(std::string_view text) {
  std::string kept;
  for (char c : text)
    if (!isBlank(c)) kept += c;
  return kept;
}

int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

struct RadixPrefix {
  char letter;
  int base;
};

constexpr RadixPrefix radixPrefixes[] = {{'H', 16}, {'h', 16}, {'O', 8}, {'o', 8}};

// "&H" hexadecimal, "&O" or a bare "&" octal; the value is the low 16 bits, read as a signed
// integer, so &HFFFF is -1 as the machine stores it.
NumberScan scanRadix(std::string_view text, std::size_t at) {
  int base = 8;
  ++at;  // the "&"
  for (const RadixPrefix& prefix : radixPrefixes)
    if (at < text.size() && text[at] == prefix.letter) {
      base = prefix.base;
      ++at;
      break;
    }
  NumberScan scan;
  uint32_t bits = 0;
  for (; at < text.size() && digitValue(text[at]) < base; ++at) {
    bits = (bits * base + digitValue(text[at])) & 0xFFFF;
    scan.hasDigits = true;
  }
  scan.value = static_cast<int16_t>(bits);
  scan.end = at;
  return scan;
}

// Collects what was typed into the plain form strtod reads, so the value is the correctly
// rounded one rather than one accumulated digit by digit.
NumberScan scanDecimal(std::string_view text, std::size_t at) {
  std::string plain;
  bool seenPoint = false;
  NumberScan scan;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.' && !seenPoint)
      seenPoint = true;
    else if (isDigit(c))
      scan.hasDigits = true;
    else
      break;
    plain += c;
  }
  if (scan.hasDigits && at < text.size() && isExponentMarker(text[at])) {
    std::string exponent = "e";
    if (++at < text.size() && isSign(text[at])) exponent += text[at++];
    const std::size_t firstDigit = at;
    for (; at < text.size() && isDigit(text[at]); ++at) exponent += text[at];
    if (at > firstDigit) plain += exponent;
  }
  scan.end = at;
  if (scan.hasDigits) scan.value = std::strtod(plain.c_str(), nullptr);
  return scan;
}

NumberScan scanNumber(std::string_view text) {
  std::size_t at = 0;
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && isSign(text[at])) ++at;
  const bool radix = at < text.size() && text[at] == '&';
  NumberScan scan = radix ? scanRadix(text, at) : scanDecimal(text, at);
  if (negative && scan.value != 0) scan.value = -scan.value;
  return scan;
}

}  // namespace

double textToNumber(std::string_view text) {
  const double value = scanNumber(withoutBlanks(text)).value;
  if (std::fabs(value) > FLT_MAX) raiseError(ErrorNumber::overflow);
  return value;
}

bool isNumberText(std::string_view text) {
  const std::string plain = withoutBlanks(text);
  if (plain.empty()) return true;
  const NumberScan scan = scanNumber(plain);
  return scan.hasDigits && scan.end == plain.size() && std::fabs(scan.value) <= FLT_MAX;
}
