/*
 * Plays a picture through a WMFPlayer onto a painter and hands over the result as PNG or metafile.
 * The PNG in memory is made by running the file export on a memory stream; for metafiles it is the
 * other way round, the bytes being built in memory and then written to the file. PNG needs the
 * raster module and fails without it, while a metafile needs it only to measure text.
 */
#include "graphics/devices/graph_export.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "graphics/devices/wmf_player.h"
#include "graphics/picture/zgf_picture.h"
#include "platform/painter/emf_painter.h"
#include "platform/painter/raster_module_loader.h"
#include "platform/painter/recording_painter.h"

namespace {

// The player lives for one drawing only. The area must be the size the painter was made with, so
// that the drawing fits it.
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
    // A picture of 500 by 300 hundredths becomes 480 by 288 pixels. A side of 0 or less, or of
    // 100000 or more, leaves the default frame for both.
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

bool RenderPng(ZGFPicture& picture, const GraphArea& area, int colourMode, int playFlags, std::string& bytes,
               std::string& reason) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* memory = open_memstream(&buffer, &size);
  if (!memory) {
    reason = "no memory for the image";
    return false;
  }
  const bool made = ExportPng(picture, area, memory, colourMode, playFlags, reason);
  std::fclose(memory);  // the buffer and its size are final only now
  // On failure the caller's bytes stay untouched, though the stream may hold part of an image.
  if (made) bytes.assign(buffer, size);
  // The stream's buffer belongs to the caller of open_memstream, so it is freed whether or not the
  // export worked.
  std::free(buffer);
  return made;
}

std::string RenderMetafile(ZGFPicture& picture, const GraphArea& area, int colourMode, int playFlags) {
  // Text is measured as the raster fonts measure it; without the raster
  // module by fixed proportions.
  std::string ignored;
  RasterModule* module = LoadRasterModule(ignored);
  // Declared before the painter so that it outlives it, as the painter may measure with it.
  ProportionalTextMeasurer fallback;
  TextMeasurer& measurer = module ? module->Measurer() : static_cast<TextMeasurer&>(fallback);
  EmfPainter painter(area.width, area.height, measurer);
  PlayOn(painter, picture, area, colourMode, playFlags);
  // The records are copied into the result while the painter still exists.
  const auto& records = painter.Finish();
  return std::string(records.begin(), records.end());
}

bool ExportMetafile(ZGFPicture& picture, const GraphArea& area, std::FILE* file, int colourMode, int playFlags,
                    std::string& reason) {
  const std::string bytes = RenderMetafile(picture, area, colourMode, playFlags);
  // The file is left open, so an error that shows up only when it is flushed or closed is for the
  // caller to find.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
    reason = "the metafile could not be written";
    return false;
  }
  return true;
}
