#pragma once
// Cell styles of a workbook: a full cell description (`Style`) becomes a
// style index, the position of a cell format in the styles part. Equal
// fonts, fills, borders and number formats are shared between cell formats,
// and equal cell formats between cells.
#include <cstdint>
#include <string>
#include <vector>

struct StyleFont {
  enum Bits : std::int32_t {
    kBold = 0x01, kItalic = 0x02, kUnderline = 0x04, kStrike = 0x08,
    kOutline = 0x10, kShadow = 0x20, kCondense = 0x40, kExtend = 0x80,
  };
  std::int32_t size = 11;  // points
  std::string name = "Calibri";
  bool themeColour = true;  // the colour is theme colour 1
  std::string colour;       // rgb, written as given
  std::int32_t bits = 0;
  bool Equals(const StyleFont& o) const {
    return size == o.size && name == o.name && themeColour == o.themeColour && colour == o.colour && bits == o.bits;
  }
};

struct StyleFill {
  std::int32_t pattern = 0;  // 0-18, see FillPatternName
  std::string foreground;
  std::string background;
  bool Equals(const StyleFill& o) const {
    return pattern == o.pattern && foreground == o.foreground && background == o.background;
  }
};

struct BorderSide {
  std::int32_t lineStyle = 0;  // 0 none, 1-13 see BorderStyleName
  std::string colour;
  bool Equals(const BorderSide& o) const { return lineStyle == o.lineStyle && colour == o.colour; }
};

struct StyleBorder {
  enum Side { kLeft = 0, kRight, kBottom, kTop, kDiagonal, kSides };
  BorderSide sides[kSides];
  bool diagonalUp = false;
  bool diagonalDown = false;
  bool Equals(const StyleBorder& o) const;
  // Clears the first four sides and both flags.
  void Reset();
};

enum NumberStyle : std::int32_t {
  kStyleGeneral = 0, kStyleNumber, kStylePercent, kStyleExponential, kStyleAccounting,
  kStyleCurrency, kStyleDate, kStyleTime, kStyleDateTime,
};

struct StyleNumFormat {
  static constexpr std::int32_t kFirstCustomId = 164;
  std::int32_t id = kFirstCustomId;  // below 164 a built-in format
  std::string text;                  // the format code when not empty
  std::int32_t numberStyle = kStyleGeneral;
  std::int32_t positiveColour = 0, negativeColour = 0, zeroColour = 0;  // 0 none, 1-8 ColorTag
  bool thousands = false;
  std::int32_t decimals = 2;
  // Every field but the id.
  bool Equals(const StyleNumFormat& o) const;
};

struct StyleAlignment {
  std::int32_t horizontal = 0;  // 0 none, 1 left, 2 center, 3 right
  std::int32_t vertical = 0;    // 0 none, 1 top, 2 center, 3 bottom
  std::uint8_t wrap = 0;        // 1 wraps
  bool operator==(const StyleAlignment&) const = default;
};

struct Style {
  StyleFont font;
  StyleFill fill;
  StyleBorder border;
  StyleNumFormat numFormat;
  StyleAlignment alignment;
  // Defaults for the font, the fill, the first four border sides and the
  // alignment; the number format stays.
  void Reset();
};

// The four ids of a cell format, in this order.
struct CellFormatIds {
  std::uint32_t border = 0, font = 0, fill = 0, numFormat = 0;
  bool operator==(const CellFormatIds&) const = default;
};

class StyleManager {
 public:
  void Clear();
  // The style index; a new custom number format gets the next id from 164,
  // which is also stored in `style`.
  std::uint32_t AddStyle(Style& style);

  const std::vector<StyleBorder>& GetBorders() const { return borders_; }
  const std::vector<StyleFont>& GetFonts() const { return fonts_; }
  const std::vector<StyleFill>& GetFills() const { return fills_; }
  const std::vector<StyleNumFormat>& GetNumFormats() const { return numFormats_; }
  const std::vector<CellFormatIds>& GetFormatIds() const { return formatIds_; }
  const std::vector<StyleAlignment>& GetAlignments() const { return alignments_; }

 private:
  std::int32_t nextCustomId_ = StyleNumFormat::kFirstCustomId;
  std::vector<StyleBorder> borders_;
  std::vector<StyleFont> fonts_;
  std::vector<StyleFill> fills_;
  std::vector<StyleNumFormat> numFormats_;
  std::vector<CellFormatIds> formatIds_;
  std::vector<StyleAlignment> alignments_;
};

// The format code of a number format (plain text; the XML writer escapes).
std::string BuildFormatCode(const StyleNumFormat& format);
// "[Red]" and the like for colours 1-8, else empty.
std::string ColorTag(std::int32_t colour);
// patternType of fill patterns 0-18; "none" outside the table.
const char* FillPatternName(std::int32_t pattern);
// Border line styles 1-13; null for none and outside the table.
const char* BorderStyleName(std::int32_t lineStyle);
