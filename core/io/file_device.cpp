#include "core/io/file_device.h"

#include <cstring>

#include "core/messages/errors.h"

FILEDEVICE::~FILEDEVICE() { Close(); }

void FILEDEVICE::Rewind() {
  positionKnown_ = false;
  if (!File()) return;
  std::clearerr(File());
  std::fseek(File(), 0, SEEK_SET);
}

int FILEDEVICE::Seek(long offset, int whence) {
  positionKnown_ = false;
  if (!File()) return -1;
  const int origin = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
  return std::fseek(File(), offset, origin) == 0 ? 0 : -1;
}

std::size_t FILEDEVICE::Read(void* buffer, std::size_t itemSize, std::size_t count) {
  positionKnown_ = false;
  return File() ? std::fread(buffer, itemSize, count, File()) : 0;
}

std::size_t FILEDEVICE::Write(const void* buffer, std::size_t itemSize, std::size_t count) {
  positionKnown_ = false;
  return File() ? std::fwrite(buffer, itemSize, count, File()) : 0;
}

long FILEDEVICE::Tell() {
  if (!File()) return 0;
  if (!positionKnown_) {
    position_ = std::ftell(File());
    positionKnown_ = position_ >= 0;
  }
  return position_;
}

long FILEDEVICE::Size() {
  if (!File()) return 0;
  const long position = std::ftell(File());
  std::fseek(File(), 0, SEEK_END);
  const long size = std::ftell(File());
  std::fseek(File(), position, SEEK_SET);
  return size;
}

int FILEDEVICE::Close() {
  positionKnown_ = false;
  if (File()) std::fclose(File());
  handle_ = nullptr;
  return 0;
}

int FILEDEVICE::AtEnd() { return File() ? std::feof(File()) != 0 : 1; }

int FILEDEVICE::ReadChar(int) {
  if (!File()) return kEnd;
  const int c = std::fgetc(File());
  if (c == EOF) return kEnd;
  ++position_;
  if (c != '\r') return c;
  // The newline of a CR LF pair is taken at once: no state is left
  // between reads, and the position after a line is that of the next.
  const int next = std::fgetc(File());
  if (next == '\n') ++position_;
  else if (next != EOF) std::ungetc(next, File());
  return '\n';
}

int FILEDEVICE::Put(int kind, const char* text) {
  positionKnown_ = false;
  if (!File()) return 0;
  // A failed write is reported (error 1506 through the formatter), not
  // taken for success.
  if (kind == kLine) return !text || std::fputs(text, File()) >= 0;
  if (kind == kPageBreak) return std::fputc('\f', File()) != EOF;
  return 1;
}

void FILEDEVICE::Remove() {
  if (!fileName_) return;
  if (std::remove(fileName_->c_str()) != 0) RaiseError(1836, *fileName_);
}
