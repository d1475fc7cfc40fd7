// The module's entry point: a Qt application object made once (offscreen
// when headless, its diagnostics dropped), raster images and text metrics.
#include <QBuffer>
#include <QByteArray>
#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/painter/raster_module.h"
#include "platform/qt/qt_raster_painter.h"
#include "platform/qt/qt_window_system.h"

namespace {

void DropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

class QtRasterImage : public RasterImage {
 public:
  QtRasterImage(int width, int height) : image_(width, height, QImage::Format_ARGB32_Premultiplied) {
    image_.setDotsPerMeterX(3780);  // 96 pixels an inch
    image_.setDotsPerMeterY(3780);
    image_.fill(Qt::transparent);
    painter_ = std::make_unique<QtRasterPainter>(image_);
  }
  ~QtRasterImage() override { painter_.reset(); }
  Painter& GetPainter() override { return *painter_; }
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  std::uint32_t Pixel(int x, int y) const override {
    painter_->Finish();
    return image_.pixelColor(x, y).rgba();
  }
  bool WritePng(std::FILE* file) override {
    painter_->Finish();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image_.convertToFormat(QImage::Format_ARGB32))) return false;
    return std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file) ==
           static_cast<std::size_t>(bytes.size());
  }

 private:
  QImage image_;
  std::unique_ptr<QtRasterPainter> painter_;
};

class QtModule : public RasterModule {
 public:
  RasterImage* NewRasterImage(int width, int height) override {
    if (width < 1 || height < 1 || width > 32767 || height > 32767) return nullptr;
    return new QtRasterImage(width, height);
  }
  TextMeasurer& Measurer() override { return measurer_; }
  platform::WindowSystem* NewWindowSystem(char* reason, int reasonSize) override {
    return MakeQtWindowSystem(reason, reasonSize);
  }

 private:
  QtTextMeasurer measurer_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) RasterModule* zolt_raster_module(int headless) {
  static std::unique_ptr<QtModule> module;
  if (module) return module.get();
  if (headless) {
    // An offscreen platform named with its options (a screen configuration)
    // is kept.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith("offscreen")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(DropMessage);
  }
  // A widget application, so that the same process can show windows.
  if (!QGuiApplication::instance()) {
    static int argc = 1;
    static char name[] = "zolt";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
  }
  module = std::make_unique<QtModule>();
  return module.get();
}
