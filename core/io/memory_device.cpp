#include "core/io/memory_device.h"

#include <algorithm>

#include <cstring>

void MEMORYDEVICE::Rewind() {
  if (Bytes()) Bytes()->Rewind();
}

int MEMORYDEVICE::Seek(long offset, int whence) {
  return Bytes() ? Bytes()->Seek(offset, whence) : -1;
}

std::size_t MEMORYDEVICE::Read(void* buffer, std::size_t itemSize, std::size_t count) {
  EMemoryHandle* bytes = Bytes();
  if (!bytes || itemSize == 0) return 0;
  // As a file device: the whole items there are, fewer near the end.
  const long left = bytes->Count() - bytes->Cursor();
  const std::size_t items = left > 0 ? std::min(count, static_cast<std::size_t>(left) / itemSize) : 0;
  if (items == 0) return 0;
  return bytes->ReadBytes(buffer, static_cast<long>(items * itemSize)) ? items : 0;
}

std::size_t MEMORYDEVICE::Write(const void* buffer, std::size_t itemSize, std::size_t count) {
  EMemoryHandle* bytes = Bytes();
  if (!bytes) return 0;
  const long length = static_cast<long>(itemSize * count);
  // As a file: the bytes after the written ones stay, and the cursor
  // passes them, so that writes in turn follow each other and a writer
  // may go back to fill in a header it wrote before.
  bytes->WriteAt(buffer, length);
  bytes->Seek(length, 1);
  return count;
}

long MEMORYDEVICE::Tell() { return Bytes() ? Bytes()->Cursor() : 0; }
long MEMORYDEVICE::Size() { return Bytes() ? Bytes()->Count() : 0; }

int MEMORYDEVICE::ReadChar(int) {
  EMemoryHandle* bytes = Bytes();
  if (!bytes) return kEnd;
  const int c = bytes->GetChar();
  if (c < 0) return kEnd;
  if (c != '\r') return c;
  // As a file device: the newline of a CR LF pair is taken at once.
  if (bytes->Cursor() < bytes->Count() && bytes->Buffer()[bytes->Cursor()] == '\n') bytes->Seek(1, 1);
  return '\n';
}

int MEMORYDEVICE::Put(int, const char* text) {
  EMemoryHandle* bytes = Bytes();
  if (!bytes || !text) return 1;
  // Whole runs between newlines at once: a copy of a large table puts
  // millions of characters.
  for (const char* p = text;;) {
    const char* newline = std::strchr(p, '\n');
    const std::size_t run = newline ? static_cast<std::size_t>(newline - p) : std::strlen(p);
    if (run) bytes->AppendBytes(p, static_cast<long>(run));
    if (!newline) break;
    bytes->AppendBytes("\r\n", 2);
    p = newline + 1;
  }
  return 1;
}
