// Turns the adapter's memory into pixels. Mode 1 shows colour 0 in the background colour and
// colours 1 to 3 in the palette that the colour-burst bit selects; the video-enable bit of the
// mode-control register blanks the picture; mode 0 draws the text buffer with the machine's font.
#include "frontend/screen_picture.h"

#include <array>

#include "platform/display.h"
#include "platform/font.h"
#include "platform/machine.h"

namespace {

// In the index, bit 0 adds blue, bit 1 green, bit 2 red and bit 3 brightens all three; colour 6
// breaks the pattern, being AA5500 and not AAAA00.
constexpr std::array<uint32_t, 16> adapterColours{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

constexpr uint8_t videoEnableBit = 0x08;
constexpr uint8_t colourBurstOffBit = 0x04;
constexpr int textModeForeground = 7;

// The background is masked to 0-15 so that it cannot index past the table. With the burst-off bit
// set, colour 2 becomes 12 (red) in place of 13 (magenta).
std::array<uint32_t, 4> mode1Palette(const Display& display) {
  const uint32_t background = adapterColours[display.background & 15];
  if (display.modeControl & colourBurstOffBit)
    return {background, adapterColours[11], adapterColours[12], adapterColours[15]};
  return {background, adapterColours[11], adapterColours[13], adapterColours[15]};
}

void renderGraphics(const Display& display, Picture& picture) {
  const int bits = bitsPerPixel(display);
  const std::array<uint32_t, 4> palette =
      display.mode == 1 ? mode1Palette(display)
                        : std::array<uint32_t, 4>{0x000000, adapterColours[15], 0, 0};
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row = &display.memory[rowOffset(y)];
    for (int x = 0; x < picture.width; ++x) {
      const int bit = x * bits;
      // The leftmost pixel sits in the high bits of its byte. With 2 bits a pixel, x = 5 gives bit
      // 10: byte 1, shifted right by 8 - 2 - 2 = 4, masked with 3.
      const int value = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1 << bits) - 1);
      picture.pixels[y * picture.width + x] = palette[value];
    }
  }
}

// drawCharacter does not clip, so the picture must hold textBufferColumns * 8 by textRows * 8
// pixels.
void renderText(const Display& display, Picture& picture) {
  for (int row = 0; row < textRows; ++row)
    for (int column = 0; column < textBufferColumns; ++column)
      drawCharacter(picture, column * 8, row * 8, 8, display.textBuffer[row * textBufferColumns + column],
                    adapterColours[textModeForeground]);
}

// 4:3 on 200 rows: a pixel of the 320-pixel mode is 5 wide to 6 high, of the 640-pixel mode 5 to 12.
void setPixelShape(Picture& picture) {
  picture.pixelWidth = 5;
  picture.pixelHeight = picture.width == 640 ? 12 : 6;
}

}  // namespace

uint32_t adapterColour(int index) { return adapterColours[index & 15]; }

uint32_t textColourOnMonitor(const Display& display) {
  if (!(display.modeControl & videoEnableBit)) return 0;
  if (display.mode == 0) return adapterColours[textModeForeground];
  if (display.mode == 1) return mode1Palette(display)[textColour(display)];
  return adapterColours[15];
}

Picture renderScreen(const Machine& m) {
  const Display& display = m.display;
  Picture picture;
  picture.width = screenWidth(display);
  picture.height = 200;
  picture.pixels.assign(picture.width * picture.height, 0);
  setPixelShape(picture);
  // Size and shape are set before this return, so a blanked screen is a black picture of the usual
  // dimensions.
  if (!(display.modeControl & videoEnableBit)) return picture;
  if (display.mode == 0) renderText(display, picture);
  else renderGraphics(display, picture);
  return picture;
}

Picture renderMonitor(const Machine& m) {
  Picture picture = renderScreen(m);
  if (picture.width == 640) return picture;
  Picture wide{640, picture.height, std::vector<uint32_t>(640 * picture.height)};
  // Halving the running index keeps the rows aligned because 640 is exactly twice 320: i = 645
  // (row 1, x = 5) reads 322 (row 1, x = 2).
  for (int i = 0; i < 640 * picture.height; ++i) wide.pixels[i] = picture.pixels[i / 2];
  // The new picture starts at 1:1, so its shape is set again for 640 across.
  setPixelShape(wide);
  return wide;
}

Picture squarePicture(const Picture& screen) {
  Picture square{squareWidth, squareHeight, std::vector<uint32_t>(squareWidth * squareHeight)};
  // Multiplying before dividing keeps the integer scaling exact: from 640 x 200, x = 7 reads
  // column 7 * 640 / 1600 = 2. The pixel shape stays at its default 1:1.
  for (int y = 0; y < squareHeight; ++y)
    for (int x = 0; x < squareWidth; ++x)
      square.pixels[y * squareWidth + x] =
          screen.pixels[(y * screen.height / squareHeight) * screen.width + x * screen.width / squareWidth];
  return square;
}

// Unlit dots are written as 0, so the cell replaces what was there. In a 16-pixel cell, x = 6 and
// 7 both test glyph column 3.
void drawCharacter(Picture& picture, int left, int top, int cellWidth, uint8_t code, uint32_t colour) {
  const Glyph& glyph = fontGlyph(code);
  for (int i = 0; i < 8; ++i)
    for (int x = 0; x < cellWidth; ++x)
      picture.pixels[(top + i) * picture.width + left + x] = glyph[i] & (0x80 >> (x * 8 / cellWidth)) ? colour : 0;
}
