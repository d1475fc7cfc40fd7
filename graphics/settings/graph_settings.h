#pragma once
// The graph settings of GRPARM: one process-wide block of 16 words that
// %GRPARM returns and GRPARM(RECALL=...) restores whole. Words 1-9 are the
// font specs of the text roles (GraphFontSpec), then the default size,
// orientation, colour and the background, grid and shading styles.
#include <cstdint>

struct GraphSettings {
  static constexpr int kWords = 16;
  // Word indices (from 0).
  enum Word : int {
    kHeaderFont = 0,
    kSubheaderFont = 1,
    kHorizontalTitleFont = 2,
    kVerticalTitleFont = 3,
    kAxisFont = 4,
    kMonthFont = 5,
    kKeyFont = 6,
    kMatrixFont = 7,
    kFooterFont = 8,
    kDefaultWidth = 9,   // width x 720; 0: new windows take the default frame
    kDefaultHeight = 10, // height x 720
    kPortrait = 11,
    kColor = 12,         // 1 colour, 0 patterns
    kBackground = 13,
    kGrid = 14,
    kShading = 15,
  };
  static constexpr int kRoleFonts = 9;

  std::int32_t words[kWords] = {0x118, 0x212, 0x114, 0x114, 0x12, 0xE, 0xE, 0x112, 0x12, 0, 0, 0, 1, 0, 0, 0};

  std::int32_t& operator[](int word) { return words[word]; }
  std::int32_t operator[](int word) const { return words[word]; }
};

GraphSettings& TheGraphSettings();

// Copies the whole block (16 words) into the caller's buffer.
void CopyGraphSettings(std::int32_t* out);

// The role of a GRPARM name by its first three characters (any case):
// HEA, SUB, HLA, VLA, AXI, MON, KEY, MAT, FOO give the font word; -1 for
// any other name.
int GraphRoleWord(const char* name);
