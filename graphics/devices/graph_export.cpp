#include "graphics/devices/graph_export.h"

#include <memory>

#include "graphics/devices/wmf_player.h"
#include "graphics/picture/zgf_picture.h"
#include "platform/painter/emf_painter.h"
#include "platform/painter/raster_module_loader.h"
#include "platform/painter/recording_painter.h"

namespace {

void PlayOn(Painter& painter, ZGFPicture& picture, const GraphArea& area, int colourMode, int playFlags) {
  WMFPlayer player(painter);
  player.Attach(&picture);
  player.SetupGraphics(0, 0, area.width, area.height);
  player.SetColorMode(colourMode);
  player.Play(playFlags);
  player.Release();
}

}  // namespace

GraphArea ExportArea(const ZGFPicture& picture) {
  const ZGFPicture::Frame frame = ZGFPicture::GetDefaultFrame();
  GraphArea area{frame.right - frame.left, frame.bottom - frame.top};
  // Sizes are kept in hundredths of an inch.
  if (picture.HasSize() && picture.Width() > 0 && picture.Height() > 0 && picture.Width() < 100000 &&
      picture.Height() < 100000) {
    area.width = static_cast<int>(picture.Width() * 96 / 100 + 0.5);
    area.height = static_cast<int>(picture.Height() * 96 / 100 + 0.5);
  }
  return area;
}

bool ExportPng(ZGFPicture& picture, const GraphArea& area, std::FILE* file, int colourMode, int playFlags,
               std::string& reason) {
  RasterModule* module = LoadRasterModule(reason);
  if (!module) return false;
  std::unique_ptr<RasterImage> image(module->NewRasterImage(area.width, area.height));
  if (!image) {
    reason = "the image is too large";
    return false;
  }
  PlayOn(image->GetPainter(), picture, area, colourMode, playFlags);
  if (!image->WritePng(file)) {
    reason = "the image could not be written";
    return false;
  }
  return true;
}

bool ExportMetafile(ZGFPicture& picture, const GraphArea& area, std::FILE* file, int colourMode, int playFlags,
                    std::string& reason) {
  // Text is measured as the raster fonts measure it; without the raster
  // module by fixed proportions.
  std::string ignored;
  RasterModule* module = LoadRasterModule(ignored);
  ProportionalTextMeasurer fallback;
  TextMeasurer& measurer = module ? module->Measurer() : static_cast<TextMeasurer&>(fallback);
  EmfPainter painter(area.width, area.height, measurer);
  PlayOn(painter, picture, area, colourMode, playFlags);
  const auto& bytes = painter.Finish();
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    reason = "the metafile could not be written";
    return false;
  }
  return true;
}
