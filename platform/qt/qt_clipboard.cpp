#include "platform/qt/qt_clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace platform {

namespace {

QClipboard* SystemBoard() { return QGuiApplication::clipboard(); }

}  // namespace

bool QtClipboard::Put(const std::vector<ClipboardItem>& items) {
  QClipboard* board = SystemBoard();
  if (!board) return false;
  auto* data = new QMimeData;
  for (const ClipboardItem& item : items) {
    if (item.format == kTextFormat) {
      const auto cut = ClipboardTextAsItStands(item.bytes);
      data->setText(cut ? QString::fromUtf8(cut->data(), static_cast<qsizetype>(cut->size()))
                        : QString::fromStdString(ClipboardText(item.bytes)));
    } else {
      const QByteArray bytes(item.bytes.data(), static_cast<qsizetype>(item.bytes.size()));
      // Programs that take pictures in their own forms get the image too;
      // the PNG's own bytes are set after it, so they stay as they were.
      if (item.format == kPngImageFormat) data->setImageData(QImage::fromData(bytes, "PNG"));
      data->setData(QString::fromStdString(ClipboardMimeType(item.format)), bytes);
    }
  }
  board->setMimeData(data);  // the clipboard owns it
  return true;
}

bool QtClipboard::Has(const std::string& format) {
  QClipboard* board = SystemBoard();
  const QMimeData* data = board ? board->mimeData() : nullptr;
  if (!data) return false;
  if (format == kPngImageFormat && data->hasImage()) return true;
  return format == kTextFormat ? data->hasText() : data->hasFormat(QString::fromStdString(ClipboardMimeType(format)));
}

bool QtClipboard::Get(const std::string& format, std::string& bytes) {
  if (!Has(format)) return false;
  const QMimeData* data = SystemBoard()->mimeData();
  if (format == kPngImageFormat && !data->hasFormat(QString::fromStdString(ClipboardMimeType(format)))) {
    // A picture another program put there in a form of its own.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!qvariant_cast<QImage>(data->imageData()).save(&buffer, "PNG")) return false;
    bytes.assign(png.constData(), static_cast<std::size_t>(png.size()));
    return true;
  }
  const QByteArray raw = format == kTextFormat ? data->text().toUtf8()
                                               : data->data(QString::fromStdString(ClipboardMimeType(format)));
  bytes.assign(raw.constData(), static_cast<std::size_t>(raw.size()));
  return true;
}

}  // namespace platform
