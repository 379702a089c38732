// State snapshots: every field of the state's lists under its own name, reals in their shortest
// exact form, the named states as their numbers.
#include "session/state_snapshot.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "session/session_state.h"
#include "session/state_fields.h"

namespace {

}  // namespace

// Built from printf and strtof because not every C++ library the program is built with has the
// floating-point to_chars. On a tie in length the fixed form wins, as there.
std::string shortestFloatText(float value) {
  char scientific[32];
  for (int digits = 1;; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    if (std::strtof(scientific, nullptr) == value) break;
  }
  const char* e = std::strchr(scientific, 'e');
  const int exponent = std::atoi(e + 1);
  std::string mantissa;
  for (const char* c = scientific; c < e; ++c)
    if (*c >= '0' && *c <= '9') mantissa += *c;
  const std::string sign = scientific[0] == '-' ? "-" : "";
  char power[16];
  std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  const std::string inScientific =
      sign + mantissa[0] + (mantissa.size() > 1 ? "." + mantissa.substr(1) : "") + power;
  std::string inFixed = sign;
  if (exponent >= static_cast<int>(mantissa.size()) - 1) {
    // A whole number is written exactly: its own digits are as short as any and the nearest.
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
    inFixed += whole;
  } else if (exponent >= 0) {
    inFixed += mantissa.substr(0, exponent + 1) + "." + mantissa.substr(exponent + 1);
  } else {
    inFixed += "0." + std::string(-exponent - 1, '0') + mantissa;
  }
  return inFixed.size() <= inScientific.size() ? inFixed : inScientific;
}

namespace {

struct JsonMembers {
  std::string text;

  void name(std::string_view key) {
    if (!text.empty()) text += ",";
    text += quoted(key) + ":";
  }
  static std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
      const auto code = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (code < 0x20 || code >= 0x7F) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", code);
        out += escape;
      } else {
        out += c;
      }
    }
    return out + "\"";
  }
  void add(std::string_view key, int16_t value) {
    name(key);
    text += std::to_string(value);
  }
  void add(std::string_view key, uint64_t value) {
    name(key);
    text += std::to_string(value);
  }
  // Truth values and the named states appear as the numbers they stand for.
  void add(std::string_view key, bool value) { add(key, static_cast<int16_t>(value ? 1 : 0)); }
  template <typename Enum>
    requires std::is_enum_v<Enum>
  void add(std::string_view key, Enum value) {
    add(key, static_cast<int16_t>(value));
  }
  void add(std::string_view key, float value) {
    name(key);
    if (!std::isfinite(value)) {
      text += "null";
      return;
    }
    text += shortestFloatText(value);
  }
  void add(std::string_view key, const std::string& value) {
    name(key);
    text += quoted(value);
  }
  template <size_t n>
  void add(std::string_view key, const std::array<std::string, n>& values) {
    name(key);
    text += "[";
    for (size_t i = 0; i < n; ++i) text += (i == 0 ? "" : ",") + quoted(values[i]);
    text += "]";
  }
};

}  // namespace

std::string sessionStateJson(const Program& p) {
  JsonMembers j;
  // The result is the bare member list, beginning "cursorX":150 for a fresh state; the enclosing
  // braces are not part of it.
  forEachField(p.state, [&j](std::string_view name, const auto& value) { j.add(name, value); });
  return j.text;
}
