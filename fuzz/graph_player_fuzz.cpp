// Graph streams from files through the player and the painter device:
// every record layout with hostile counts, lengths and terminators.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/builder/graph_builder.h"
#include "graphics/devices/wmf_player.h"
#include "graphics/picture/zgf_picture.h"
#include "platform/painter/recording_painter.h"

namespace {

// Draws nothing; measures texts as the recording painter does.
class NullPainter : public Painter {
 public:
  void SetPen(const PainterPen&) override {}
  void SetBrush(const PainterBrush&) override {}
  // The one setting that is kept, since text widths depend on it.
  void SetFont(const PainterFont& font) override { font_ = font; }
  void SetAntialiasing(bool) override {}
  void MoveTo(double, double) override {}
  void LineTo(double, double) override {}
  void StrokePath() override {}
  void ClearPath() override {}
  void FillRectangle(double, double, double, double) override {}
  void StrokeRectangle(double, double, double, double) override {}
  void FillPolygon(const PainterPoint*, int, bool) override {}
  void FillEllipse(double, double, double, double) override {}
  void SetPixel(int, int, std::uint32_t) override {}
  void SetClipRectangle(double, double, double, double) override {}
  void ClearClip() override {}
  void DrawText(double, double, double, std::string_view) override {}
  // Measures with the font set last, so layout that depends on text size still gets real numbers
  // although nothing is drawn.
  TextMetrics MeasureText(std::string_view text) override { return measurer_.Measure(font_, text); }

 private:
  PainterFont font_;
  ProportionalTextMeasurer measurer_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A header made by the builder goes in front of the input, so the fuzzed bytes begin right after
  // it and needn't reproduce one.
  GraphBuilder header(0, 0);
  header.WriteHeader(0, 0);
  std::vector<std::uint8_t> bytes = header.TakeBytes();
  bytes.insert(bytes.end(), data, data + size);
  PictureMem picture(std::move(bytes));
  NullPainter painter;
  // Painter and picture are declared before the player that uses them, so they outlive it.
  WMFPlayer player(painter);
  // The picture is attached and the 720 by 540 area set up before playing starts.
  player.Attach(&picture);
  player.SetupGraphics(0, 0, 720, 540);
  player.Play(0);
  return 0;
}
