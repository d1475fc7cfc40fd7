/*
 * Translates numbered clipboard kinds into the system's format names and moves bytes both ways
 * under those names. A ClipboardCopy gathers items, either with their bytes or with a function
 * that makes them later, and nothing reaches the system until Close hands over the whole list. The
 * reading functions use the same table, so a kind without a format is refused before the clipboard
 * is touched.
 */
#include "gui/framework/clipboard_kinds.h"

#include <cstring>
#include <utility>

#include "core/app/window_requests.h"
#include "platform/window_system.h"

namespace {

struct KindFormat {
  ClipboardKind kind;
  const char* format;
};

constexpr KindFormat kFormats[] = {
    {kClipboardText, platform::kTextFormat}, {kClipboardWk1, "Wk1"},
    {kClipboardDif, "DIF"},                  {kClipboardBiff3, "Biff3"},
    {kClipboardCsv, "Csv"},                  {kClipboardXmlSpreadsheet, "XML Spreadsheet"},
    {kClipboardRichText, "Rich Text Format"},
};

}  // namespace

const char* ClipboardFormatFor(int kind) {
  for (const KindFormat& f : kFormats)
    if (f.kind == kind) return f.format;
  return nullptr;
}

int ClipboardCopy::PutClipboardText(const char* bytes, std::size_t length) {
  const void* nul = std::memchr(bytes, 0, length);
  // Of the five bytes "ab", NUL, "cd" only the first two are kept; without a NUL the full length
  // is.
  const std::size_t used = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes) : length;
  items_.push_back({platform::kTextFormat, std::string(bytes, used)});
  return 1;
}

int ClipboardCopy::PutClipboardTextBuffer(std::string&& bytes) {
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string::npos) bytes.resize(nul);
  items_.push_back({platform::kTextFormat, std::move(bytes)});
  return 1;
}

int ClipboardCopy::PutClipboardBytes(int kind, std::string bytes) {
  // Text takes its own path so that it is cut at a NUL; the other kinds may hold NULs and keep
  // them.
  if (kind == kClipboardText) return PutClipboardTextBuffer(std::move(bytes));
  const char* format = ClipboardFormatFor(kind);
  if (!format) return 0;
  items_.push_back({format, std::move(bytes)});
  return 1;
}

int ClipboardCopy::OfferClipboardBytes(int kind, std::function<std::string()> render) {
  const char* format = ClipboardFormatFor(kind);
  if (!format) return 0;
  // Made inside the system's clipboard request, where nothing may be
  // thrown: a failure leaves the format empty.
  items_.push_back({format, std::string(), [render = std::move(render)]() -> std::string {
                      try {
                        return render();
                      } catch (...) {
                        return std::string();
                      }
                    }});
  return 1;
}

int ClipboardCopy::Close() {
  // The items stay in the list whether or not the system took them.
  if (system_.SystemClipboard().Put(items_)) return 1;
  Requests().Alert("ClipBoard is opened by the other application!");
  return 0;
}

int GetClipboardBytes(platform::WindowSystem& system, int kind, std::string& bytes) {
  const char* format = ClipboardFormatFor(kind);
  std::string got;
  if (!format || !system.SystemClipboard().Get(format, got)) return 0;
  // Appended only after a successful read, so a failure leaves the caller's bytes as they were.
  bytes += got;
  return 1;
}

int GetClipboardText(platform::WindowSystem& system, std::string& bytes) {
  return GetClipboardBytes(system, kClipboardText, bytes);
}

int IsClipboardKindAvailable(platform::WindowSystem& system, int kind) {
  const char* format = ClipboardFormatFor(kind);
  return format && system.SystemClipboard().Has(format) ? 1 : 0;
}
