/*
 * Runs the platform's font dialog for graph fonts and for the editor font. A graph font travels as
 * a packed spec: it is unpacked into a FontChoice for the dialog, and the answer is packed again
 * for the callback. The editor font is a FontChoice throughout.
 */
#include "gui/framework/font_choosers.h"

#include <algorithm>
#include <cmath>

#include "graphics/styles/font_faces.h"
#include "graphics/styles/graph_font_spec.h"
#include "gui/framework/common_dialog_call.h"
#include "gui/framework/message_boxes.h"

namespace {

constexpr int kSmallestGraphPoints = 4;
constexpr int kLargestGraphPoints = 127;
constexpr int kBoldWeight = 700;
constexpr int kNormalWeight = 400;
// The spec keeps bold as a mere flag: a chosen weight of 500 is stored as normal, 600 as bold, and
// the next dialog shows 400 or 700.
constexpr int kBoldAbove = 500;

int WholePoints(double points) { return static_cast<int>(std::lround(points)); }

}  // namespace

platform::FontChoice GraphFontSpecToFont(std::int32_t spec) {
  const GraphFontSpec font(spec);
  return {GetFontFaceName(spec), static_cast<double>(font.Size()), font.Bold() ? kBoldWeight : kNormalWeight,
          font.Italic()};
}

int ChooseGraphFont(const std::function<int(std::int32_t spec)>& callback, std::int32_t spec) {
  platform::FontDialogRequest request;
  request.owner = CurrentDialogWindow();
  request.font = GraphFontSpecToFont(spec);
  const platform::FontDialogAnswer answer = RunCommonDialog(&platform::CommonDialogs::ChooseFont, request);
  if (answer.cancelled) return 0;
  GraphFontSpec chosen(spec);  // keeps bits 10-11
  // Rounded first, then limited: 10.5 points become 11, 200 become 127 and 2 become 4.
  chosen.SetSize(std::clamp(WholePoints(answer.font.points), kSmallestGraphPoints, kLargestGraphPoints));
  chosen.SetBold(answer.font.weight > kBoldAbove);
  chosen.SetItalic(answer.font.italic);
  chosen.SetFaceIndex(FindOrAddFontFace(answer.font.face.c_str()));
  return callback(chosen.Get());
}

int ChooseEditorFont(platform::FontChoice& font) {
  platform::FontDialogRequest request;
  request.owner = CurrentDialogWindow();
  request.font = font;
  request.fixedPitchOnly = true;
  const platform::FontDialogAnswer answer = RunCommonDialog(&platform::CommonDialogs::ChooseFont, request);
  if (answer.cancelled) return 0;
  font = answer.font;
  // Just the result is rounded: a choice of 10.5 returns 11 while font.points stays 10.5.
  return WholePoints(font.points);
}
