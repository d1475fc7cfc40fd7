/*
 * Keeps at most one temporary file behind a single static pointer, through which the clipboard is
 * renewed, dropped, tested and named.
 */
#include "gui/data_file/series_clipboard.h"

#include <memory>

#include "core/messages/errors.h"
#include "core/text/disk_file.h"

namespace {

// Destroyed at exit, which removes the file.
std::unique_ptr<TempFile>& ClipboardFile() {
  static std::unique_ptr<TempFile> file;
  return file;
}

}  // namespace

const std::string& RenewSeriesClipboard() {
  DropSeriesClipboard();
  auto file = std::make_unique<TempFile>();
  if (!file->Open()) RaiseError(1955, std::string(": ") + FileErrorText());
  // Stored only once it is open, so a failed Open leaves no clipboard instead of an unusable one.
  ClipboardFile() = std::move(file);
  return ClipboardFile()->name();
}

void DropSeriesClipboard() { ClipboardFile().reset(); }

bool HasSeriesClipboard() { return ClipboardFile() != nullptr; }

const std::string& SeriesClipboardPath() {
  static const std::string none;
  return ClipboardFile() ? ClipboardFile()->name() : none;
}
