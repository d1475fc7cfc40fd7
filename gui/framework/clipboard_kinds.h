#pragma once
// The clipboard as window kinds use it: numbered kinds standing for the
// formats they copy and paste, a copy that puts all its formats at once
// (or offers them, to be made when pasted), and reads that give exactly
// the bytes put. A clipboard the system will
// not give shows "ClipBoard is opened by the other application!" and the
// copy does nothing.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/clipboard.h"

namespace platform {
class WindowSystem;
}

enum ClipboardKind : int {
  kClipboardText = 0,
  kClipboardWk1 = 4,
  kClipboardDif = 5,
  kClipboardBiff3 = 8,
  kClipboardCsv = 10,
  kClipboardXmlSpreadsheet = 11,
  kClipboardRichText = 12,
};

// The order a table or report window's copy puts its formats in.
inline constexpr ClipboardKind kCopyFormatOrder[] = {kClipboardText, kClipboardDif,   kClipboardCsv,
                                                     kClipboardWk1,  kClipboardBiff3, kClipboardXmlSpreadsheet,
                                                     kClipboardRichText};

// The format a kind stands for; null for a kind that names none.
const char* ClipboardFormatFor(int kind);

// One copy: the formats are collected, then put together by Close,
// replacing what the clipboard held.
class ClipboardCopy {
 public:
  explicit ClipboardCopy(platform::WindowSystem& system) : system_(system) {}

  // Text (kind 0) from length bytes; the text ends at a NUL among them.
  int PutClipboardText(const char* bytes, std::size_t length);
  int PutClipboardTextBuffer(const std::string& bytes) { return PutClipboardText(bytes.data(), bytes.size()); }
  // The same for a text given up by its maker (a large copy moves in).
  int PutClipboardTextBuffer(std::string&& bytes);
  // The bytes as they are, in the kind's format; 0 for a kind without one.
  int PutClipboardBytes(int kind, std::string bytes);
  // The kind's format offered, its bytes made by render when a program
  // first asks for them (text as PutClipboardText takes it); 0 for a kind
  // without a format. A render that fails gives no bytes.
  int OfferClipboardBytes(int kind, std::function<std::string()> render);
  // 1 when the clipboard took every format; 0 after the alert.
  int Close();

 private:
  platform::WindowSystem& system_;
  std::vector<platform::ClipboardItem> items_;
};

// Appends the kind's bytes on the clipboard to bytes; 0 when it has none.
int GetClipboardBytes(platform::WindowSystem& system, int kind, std::string& bytes);
int GetClipboardText(platform::WindowSystem& system, std::string& bytes);
int IsClipboardKindAvailable(platform::WindowSystem& system, int kind);
