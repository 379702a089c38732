// State snapshots: every field of the state's lists under its own name, reals in their shortest
// exact form, the named states as their numbers.
#include "session/state_snapshot.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include "session/session_state.h"
#include "session/state_fields.h"

namespace {

// Builds the snapshot as JSON text. The walk over the state calls add once per shown field,
// overload resolution picks the form for the value's type, and each call appends to the one shared
// string.
struct JsonMembers {
  std::string text;

  void name(std::string_view key) {
    // Text is empty only before the first member, so the comma falls between members and not in
    // front.
    if (!text.empty()) text += ",";
    text += quoted(key) + ":";
  }
  static std::string quoted(std::string_view value) {
    std::string out = "\"";
    for (const char c : value) {
      // Where char is signed, a byte from 0x80 up would be negative and miss the range test below.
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
    // JSON has no notation for infinity or NaN.
    if (!std::isfinite(value)) {
      text += "null";
      return;
    }
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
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
