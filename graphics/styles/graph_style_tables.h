#pragma once
// The process-wide line, fill and symbol styles that graph streams name
// by number, each with a colour and a black-and-white variant. RGB values
// are 0xRRGGBB; gray levels run from 0 (black) to 1 (white).

struct GraphLineStyle {
  int colorPattern;  // 0 to 7
  double colorThickness;
  int colorRGB;
  int bwPattern;
  double bwThickness;
  double gray;
};

struct GraphFillStyle {
  int colorPattern;  // 0 to 6
  int colorRGB;
  int bwPattern;
  double gray;
};

struct GraphSymbolStyle {
  int colorShape;  // 0 to 12
  int colorRGB;
  int colorFilled;
  int bwShape;
  double gray;
  int bwFilled;
};

class GraphStyleTables {
 public:
  static constexpr int kLineStyles = 31;    // 0 (the plain line) to 30
  static constexpr int kFillStyles = 31;    // 0 to 30
  static constexpr int kSymbolStyles = 29;  // 1 to 29

  GraphStyleTables();  // the built-in styles

  // Styles 0 to 30 as they are, any other n as ((n - 1) mod 30) + 1 taken
  // on unsigned 32-bit values (so -1 is style 15).
  GraphLineStyle GetLineStyle(int n) const { return lines_[LineOrFillIndex(n)]; }
  GraphFillStyle GetFillStyle(int n) const { return fills_[LineOrFillIndex(n)]; }
  // Styles 1 to 29 as they are, any other n as ((n - 1) mod 29) + 1 on
  // unsigned values (so 30 is style 1 and 0 style 16).
  GraphSymbolStyle GetSymbolStyle(int n) const { return symbols_[SymbolIndex(n) - 1]; }

  GraphLineStyle& Line(int n) { return lines_[LineOrFillIndex(n)]; }
  GraphFillStyle& Fill(int n) { return fills_[LineOrFillIndex(n)]; }
  GraphSymbolStyle& Symbol(int n) { return symbols_[SymbolIndex(n) - 1]; }

  static int LineOrFillIndex(int n) {
    return n >= 0 && n <= 30 ? n : static_cast<int>((static_cast<unsigned>(n) - 1u) % 30u + 1u);
  }
  static int SymbolIndex(int n) {
    return n >= 1 && n <= 29 ? n : static_cast<int>((static_cast<unsigned>(n) - 1u) % 29u + 1u);
  }

 private:
  GraphLineStyle lines_[kLineStyles];
  GraphFillStyle fills_[kFillStyles];
  GraphSymbolStyle symbols_[kSymbolStyles];
};

// The tables every device reads; GRPARM changes them for the rest of the
// process.
GraphStyleTables& TheGraphStyleTables();
