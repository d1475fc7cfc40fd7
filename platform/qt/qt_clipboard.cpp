#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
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
    if (item.format == kTextFormat)
      data->setText(ClipboardTextAsIs(item.bytes)
                        ? QString::fromUtf8(item.bytes.data(), static_cast<qsizetype>(item.bytes.size()))
                        : QString::fromStdString(ClipboardText(item.bytes)));
    else
      data->setData(QString::fromStdString(ClipboardMimeType(item.format)),
                    QByteArray(item.bytes.data(), static_cast<qsizetype>(item.bytes.size())));
  }
  board->setMimeData(data);  // the clipboard owns it
  return true;
}

bool QtClipboard::Has(const std::string& format) {
  QClipboard* board = SystemBoard();
  const QMimeData* data = board ? board->mimeData() : nullptr;
  if (!data) return false;
  return format == kTextFormat ? data->hasText() : data->hasFormat(QString::fromStdString(ClipboardMimeType(format)));
}

bool QtClipboard::Get(const std::string& format, std::string& bytes) {
  if (!Has(format)) return false;
  const QMimeData* data = SystemBoard()->mimeData();
  const QByteArray raw = format == kTextFormat ? data->text().toUtf8()
                                               : data->data(QString::fromStdString(ClipboardMimeType(format)));
  bytes.assign(raw.constData(), static_cast<std::size_t>(raw.size()));
  return true;
}

}  // namespace platform
