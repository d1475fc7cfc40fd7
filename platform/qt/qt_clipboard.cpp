#include "platform/qt/qt_clipboard.h"

#include <functional>
#include <vector>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QStringList>
#include <QVariant>

namespace platform {

namespace {

QClipboard* SystemBoard() { return QGuiApplication::clipboard(); }

QString ClipboardQString(const std::string& text) {
  const auto cut = ClipboardTextAsItStands(text);
  return cut ? QString::fromUtf8(cut->data(), static_cast<qsizetype>(cut->size()))
             : QString::fromStdString(ClipboardText(text));
}

// The formats of one copy: those put whole are the mime data's own; an
// offered one is made the first time a program asks for it (a paste here
// or in another program), then kept for the next.
class OfferedMimeData : public QMimeData {
 public:
  void Offer(const ClipboardItem& item) {
    offered_.push_back({QString::fromStdString(ClipboardMimeType(item.format)), item.format == kTextFormat,
                        item.render, QVariant()});
  }
  QStringList formats() const override {
    QStringList list = QMimeData::formats();
    for (const Offered& o : offered_)
      if (!list.contains(o.mime)) list << o.mime;
    return list;
  }

 protected:
  QVariant retrieveData(const QString& mime, QMetaType type) const override {
    for (Offered& o : offered_) {
      // Text is also asked for under the type that names its encoding.
      if (mime != o.mime && !(o.text && mime == QLatin1String("text/plain;charset=utf-8"))) continue;
      if (o.render) {
        const std::string bytes = o.render();
        o.render = nullptr;
        o.made = o.text ? QVariant(ClipboardQString(bytes))
                        : QVariant(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
      }
      return o.made;
    }
    return QMimeData::retrieveData(mime, type);
  }

 private:
  struct Offered {
    QString mime;
    bool text;
    std::function<std::string()> render;  // until the bytes are made
    QVariant made;
  };
  mutable std::vector<Offered> offered_;
};

}  // namespace

bool QtClipboard::Put(const std::vector<ClipboardItem>& items) {
  QClipboard* board = SystemBoard();
  if (!board) return false;
  auto* data = new OfferedMimeData;
  for (const ClipboardItem& item : items) {
    if (item.render) {
      data->Offer(item);
    } else if (item.format == kTextFormat) {
      data->setText(ClipboardQString(item.bytes));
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
