// The PC's character set, code page 437, beside Unicode: what each of the 256 codes shows, for
// texts that leave the machine (the screen's text read back) or come into it (typed characters).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The character that code shows; the code 0 shows nothing and gives a blank.
char32_t unicodeOf(uint8_t code);

// The printable code (32..126, 128..255) that shows the character, if there is one. The codes
// below 32 are left out: typed, they would be control keys.
std::optional<uint8_t> printableCodeOf(char32_t unicode);

// The character in UTF-8.
std::string utf8Of(char32_t unicode);

// The next character of UTF-8 text, advancing `at`; a malformed sequence gives U+FFFD, which no
// code shows.
char32_t nextCodePoint(std::string_view text, size_t& at);
