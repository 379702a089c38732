// The character font: which codes are blank, that every other glyph can be told apart from the
// rest (the screen reader depends on it), a few exact shapes, where letters sit in the cell, and
// that box-drawing lines reach the cell's edges so neighbouring cells join up.
#include "platform/font.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

bool isBlank(const Glyph& glyph) {
  for (uint8_t row : glyph)
    if (row != 0) return false;
  return true;
}

TEST(Font, OnlyNulSpaceAndCode255AreBlank) {
  for (int code = 0; code < 256; ++code) {
    const bool blankCode = code == 0 || code == 32 || code == 255;
    EXPECT_EQ(isBlank(fontGlyph(uint8_t(code))), blankCode) << "code " << code;
  }
}

TEST(Font, EveryNonBlankGlyphIsDistinct) {
  std::map<Glyph, int> firstWithShape;
  for (int code = 1; code < 255; ++code) {
    if (code == 32) continue;
    const auto [at, added] = firstWithShape.emplace(fontGlyph(uint8_t(code)), code);
    EXPECT_TRUE(added) << "code " << code << " looks like code " << at->second;
  }
  EXPECT_EQ(firstWithShape.size(), 253u);
}

TEST(Font, DrawsKnownShapes) {
  struct Case {
    int code;
    Glyph rows;
  };
  const Case cases[] = {
      {'A', {0x30, 0x78, 0xCC, 0xCC, 0xFC, 0xCC, 0xCC, 0x00}},
      {'g', {0x00, 0x00, 0x76, 0xCC, 0xCC, 0x7C, 0x0C, 0xF8}},
      {'0', {0x7C, 0xC6, 0xCE, 0xDE, 0xF6, 0xE6, 0x7C, 0x00}},
      {'|', {0x30, 0x30, 0x30, 0x00, 0x30, 0x30, 0x30, 0x00}},
      {'_', {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}},
      {0xB1, {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}},  // medium shade
      {0xC5, {0x18, 0x18, 0x18, 0x18, 0xFF, 0x18, 0x18, 0x18}},  // single cross
      {0xDB, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},  // full block
      {0xDC, {0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},  // lower half block
      {0xDD, {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0}},  // left half block
  };
  for (const Case& c : cases) EXPECT_EQ(fontGlyph(uint8_t(c.code)), c.rows) << "code " << c.code;
}

TEST(Font, OnlyDescendersReachTheBottomRow) {
  const std::string descenders = "gjpqy,;_";
  const std::string others =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefhiklmnorstuvwxz0123456789!\"#$%&'()*+-./:<=>?@[\\]^`{|}~";
  for (char c : descenders) EXPECT_NE(fontGlyph(uint8_t(c))[7], 0) << c;
  for (char c : others) EXPECT_EQ(fontGlyph(uint8_t(c))[7], 0) << c;
}

// A line leaving the cell by its top or bottom edge covers columns 3-4 when single and 1-2 and
// 5-6 when double; one leaving by the left or right edge covers row 4, or rows 3 and 5.
TEST(Font, BoxLinesMeetTheCellEdges) {
  enum Line { none, single, twin };
  struct Case {
    int code;
    Line up, down, left, right;
  };
  const Case cases[] = {
      {0xB3, single, single, none, none},   {0xB4, single, single, single, none},
      {0xB5, single, single, twin, none},   {0xB6, twin, twin, single, none},
      {0xB7, none, twin, single, none},     {0xB8, none, single, twin, none},
      {0xB9, twin, twin, twin, none},       {0xBA, twin, twin, none, none},
      {0xBB, none, twin, twin, none},       {0xBC, twin, none, twin, none},
      {0xBD, twin, none, single, none},     {0xBE, single, none, twin, none},
      {0xBF, none, single, single, none},   {0xC0, single, none, none, single},
      {0xC1, single, none, single, single}, {0xC2, none, single, single, single},
      {0xC3, single, single, none, single}, {0xC4, none, none, single, single},
      {0xC5, single, single, single, single}, {0xC6, single, single, none, twin},
      {0xC7, twin, twin, none, single},     {0xC8, twin, none, none, twin},
      {0xC9, none, twin, none, twin},       {0xCA, twin, none, twin, twin},
      {0xCB, none, twin, twin, twin},       {0xCC, twin, twin, none, twin},
      {0xCD, none, none, twin, twin},       {0xCE, twin, twin, twin, twin},
      {0xCF, single, none, twin, twin},     {0xD0, twin, none, single, single},
      {0xD1, none, single, twin, twin},     {0xD2, none, twin, single, single},
      {0xD3, twin, none, none, single},     {0xD4, single, none, none, twin},
      {0xD5, none, single, none, twin},     {0xD6, none, twin, none, single},
      {0xD7, twin, twin, single, single},   {0xD8, single, single, twin, twin},
      {0xD9, single, none, single, none},   {0xDA, none, single, none, single},
  };
  const uint8_t acrossEdge[] = {0x00, 0x18, 0x66};  // a top or bottom row, by line
  const uint8_t downEdge[] = {0x00, 0x08, 0x14};    // a side column, row 0 as bit 7
  for (const Case& c : cases) {
    const Glyph& glyph = fontGlyph(uint8_t(c.code));
    uint8_t leftColumn = 0;
    uint8_t rightColumn = 0;
    for (int y = 0; y < 8; ++y) {
      if (glyph[y] & 0x80) leftColumn |= uint8_t(0x80 >> y);
      if (glyph[y] & 0x01) rightColumn |= uint8_t(0x80 >> y);
    }
    EXPECT_EQ(glyph[0], acrossEdge[c.up]) << "code " << c.code;
    EXPECT_EQ(glyph[7], acrossEdge[c.down]) << "code " << c.code;
    EXPECT_EQ(leftColumn, downEdge[c.left]) << "code " << c.code;
    EXPECT_EQ(rightColumn, downEdge[c.right]) << "code " << c.code;
  }
}

}  // namespace
