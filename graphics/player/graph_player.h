#pragma once
// GraphPlayer reads a picture's graph stream and turns its records into
// calls of virtual drawing operations; every graph device derives from it
// and overrides what it draws. The player itself draws nothing. Positions
// handed to the operations are frame fractions, y upwards.
#include <cstdint>
#include <string>

#include "graphics/styles/graph_font_spec.h"
#include "graphics/transforms/map_info.h"

class ZGFPicture;
struct CalendarScheme;

class GraphPlayer : public virtual MAPINFO {
 public:
  GraphPlayer() = default;
  ~GraphPlayer() override = default;
  GraphPlayer(const GraphPlayer&) = delete;
  GraphPlayer& operator=(const GraphPlayer&) = delete;

  // Attaches a picture (not owned), reads its header, takes its size and
  // colour mode.
  virtual void Attach(ZGFPicture* picture);
  virtual int GetColorMode(int flag) { return flag ? colorMode_ : 0; }
  // 1 colour, 0 patterns, 2 the picture's own.
  virtual void SetColorMode(int mode);
  // Plays every page; bit 0 of flags leaves out the titles, bit 1 the
  // footer. The result of EndDocument, or 0 when BeginDocument refused.
  virtual int Play(int flags);
  virtual int BeginDocument() { return 1; }
  virtual int EndDocument() { return 1; }
  virtual int BeginPage() { return 1; }
  // Nonzero after record 86: another page follows.
  virtual int EndPage() { return 1; }
  virtual void OnMarker0() {}
  virtual void OnMarker1() {}
  virtual void MoveTo(double x, double y) {}
  virtual void LineTo(double x, double y) {}
  virtual void Dot(double x, double y) {}
  virtual void Rectangle(double x0, double y0, double x1, double y1, int outline) {}
  virtual void Polygon(const double (&points)[4][2]) {}
  // Alignments: horizontal 1 centre, 2 right, 3 left; vertical 1 centre,
  // 2 top, 3 bottom. Mode 2 draws no background box.
  virtual void Text(const std::string& text, int horizontal, int vertical, int mode, double x, double y) {}
  virtual int SetRotation(int rotated) { return MAPINFO::SetRotation(rotated); }
  virtual void SetPageGeometry(double height, double width, double xOffset, double xExtent, double yOffset,
                               double yExtent) {
    SetViewport(height, width, xOffset, xExtent, yOffset, yExtent);
  }
  virtual void SetLineThickness(int thick) {}
  virtual void Symbol(double x, double y) {}
  virtual void SetSymbolSize(double size) {
    symbolSize_ = size;
    symbolDefined_ = false;
  }
  virtual void SetSymbolSizeForCount(int n);
  virtual void Reserved23(int) {}
  // Variant 0 as the style says, 1 at least 1.5 thick, 2 dash pattern 7.
  virtual void SetLineStyle(int style, int colorMode, int variant) {}
  virtual void SetFillStyle(int style, int colorMode) {}
  virtual void SetGradedFillStyle(int style, int colorMode, int level, int levels) {}
  // Variant 0 the symbol style's shape, 1 a dot in fill style `style`'s colour.
  virtual void DefineSymbol(int style, int colorMode, int variant) {}
  virtual void SelectPen(int pen) {}
  // Width and height in frame fractions.
  virtual void MeasureText(const std::string& text, double& width, double& height) {}
  virtual void StrokePath() {}
  void SetTextAngle(int direction) override {}
  void SetFontSize(int points, int flag) override {}
  void SetFontStyle(int bold, int italic) override {}
  void SetFontFace(const char* name) override {}
  virtual void Box(const double (&rect)[4], int outline);
  virtual void ComputeScale();
  virtual DevicePoint MapToDevice(double x, double y) { return MapPoint(x, y); }

  // One page: 0 when the data ended, else EndPage's result after record 86.
  int PlayRecords();
  // Centres the picture's proportions on the device when it has a size.
  void FitAspect(double xResolution, double yResolution);

  // Text blocks: lines separated by two backslashes, an empty line ends
  // the block. Across is the extent over the lines, along the widest line.
  void MeasureTextBlock(const std::string& text, double& across, double& along, double& lineHeight);
  void DrawTextBlock(const std::string& text, int horizontal, int anchor, int mode, double x, double y,
                     double across, double along, double lineHeight);
  bool IsVerticalText() const { return direction_ == 12 || direction_ == 13; }

  double Scale() const { return scale_; }
  double SymbolSize() const { return symbolSize_; }

 protected:
  // Stream reading at the read position; past the end every byte reads as
  // 255, so every terminator loop ends, and Ended() turns true.
  int ReadByte();
  double ReadFraction();
  double ReadFixed();
  std::int16_t ReadShort();
  std::int32_t ReadInt32();
  std::string ReadString();
  void ReadPoint(double& x, double& y) {
    x = ReadFraction();
    y = ReadFraction();
  }
  void ReadFont(int direction);
  void SetDirection(int direction) {
    direction_ = direction;
    SetTextAngle(direction);
  }
  bool Ended() const { return ended_; }
  long ReadPosition() const { return position_; }
  void SetReadPosition(long position) {
    position_ = position;
    ended_ = false;
  }
  void ConcatenatePlotBox();
  void SetPlotBox(double top, double left, double bottom, double right) {
    boxTop_ = top, boxLeft_ = left, boxBottom_ = bottom, boxRight_ = right;
  }

  // Renderers of whole graph elements; each reads the rest of its record.
  void EnterPlotBoxAndScale();
  void FillShadeRect();
  void DrawGridSegment();
  void DrawPlacedText();
  void ReserveValueAxisSpace();
  void DrawVerticalNumericAxis();
  void DrawHorizontalNumericAxis();
  // Zero line of a value axis (true) or of a horizontal numeric axis (false).
  void DrawZeroLine(bool vertical);
  void DrawDateAxis();
  void EnterPlotBox();
  void DrawHeader();
  void DrawHorizontalAxisTitle();
  void DrawVerticalAxisTitles();
  void DrawScatterSeries();
  struct SeriesHead {
    int n;
    std::int32_t first, last;
    int style, cm, layout;
    double base;
  };
  SeriesHead ReadSeriesHead();
  void DrawLineSeries();
  void DrawBarSeries();
  void DrawFrame();
  void DrawKey();
  void DrawCategoryLabels();
  void DrawPageGridLabels();
  void DrawEntryShading();
  void DrawFooter();
  void DrawVerticalValueLabels();
  void DrawHorizontalValueLabels();

  struct DateTickSpec {
    int kind = -1;  // 0 years, 1 months, 2 entries, -1 none
    int step = 1;
    std::int32_t offset = 0;
  };
  struct DateCalendar;
  void DrawDateTicks(const DateCalendar& calendar, const DateTickSpec& major, const DateTickSpec& minor,
                     double y);
  void DrawIndividualAxis(const CalendarScheme& calendar, std::int32_t first, std::int32_t last);
  double EntryX(double a, double b) const;

  void LineStyleOrPlain(int style);
  void FillStyleOrPlain(int style);
  double MeasureRangeLabels(const std::string& low, const std::string& high, bool wide, double& height);
  void Segment(double x0, double y0, double x1, double y1) {
    MoveTo(x0, y0);
    LineTo(x1, y1);
    StrokePath();
  }

  ZGFPicture* picture_ = nullptr;
  long position_ = 0;
  bool ended_ = false;
  int pictureHasSize_ = 0;
  double pictureWidth_ = 0, pictureHeight_ = 0;
  int colorMode_ = 1;
  double scale_ = 1;
  double symbolSize_ = 0.01625;
  bool symbolDefined_ = false;
  int direction_ = 0;
  GraphFontSpec font_;
  double boxTop_ = 1, boxLeft_ = 0, boxBottom_ = 0, boxRight_ = 1;
  bool suppressTitles_ = false, suppressFooter_ = false;
  double digitWidth_ = 0.01, halfLabelHeight_ = 0.01;
  // The entry axis of the graph being played (record 29).
  std::int32_t entryCount_ = 1;
  double entryOffset_ = 0.05, entryScale_ = 0.9;
  double periodWidth_ = 0, monthWidth_ = 0, yearWidth_ = 0;
};
