/*
 * Puts an output stream over a file descriptor through a 64 KiB buffer that knows the file offset
 * its bytes belong to. Characters collect until the buffer is full, flushed or repositioned; Drain
 * then writes them at start_ and moves start_ on. The first failure stays in error and makes later
 * drains fail. Close has to be called to get the last bytes written, since the destructor only
 * closes the descriptor.
 */
#include "xlsx/part_file.h"

#include <unistd.h>

#include <cerrno>

#include "core/io/durable_file.h"
#include "xlsx/package_paths.h"

namespace {

constexpr std::size_t kPartBlock = 1 << 16;
// The folder is private; its files need not be seen by others either.
constexpr unsigned kPartPermissions = 0600;

}  // namespace

PartFile::Buffer::Buffer() : bytes_(kPartBlock) { setp(bytes_.data(), bytes_.data() + bytes_.size()); }

bool PartFile::Buffer::Drain() {
  const auto held = static_cast<std::size_t>(pptr() - pbase());
  // After a failure nothing more is written: the part is lost anyway.
  if (held > 0 && error == 0 && !WriteFileAt(fd, pbase(), held, start_)) error = errno ? errno : EIO;
  start_ += static_cast<std::int64_t>(held);
  setp(bytes_.data(), bytes_.data() + bytes_.size());
  return error == 0;
}

PartFile::Buffer::int_type PartFile::Buffer::overflow(int_type c) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int PartFile::Buffer::sync() { return Drain() ? 0 : -1; }

PartFile::Buffer::pos_type PartFile::Buffer::seekoff(off_type offset, std::ios_base::seekdir way,
                                                     std::ios_base::openmode which) {
  if (way == std::ios_base::beg) return seekpos(pos_type(offset), which);
  // Answers tellp: with start_ at 65536 and 10 bytes held, the position is 65546.
  if (way == std::ios_base::cur && offset == 0 && (which & std::ios_base::out))
    return pos_type(start_ + (pptr() - pbase()));
  return pos_type(off_type(-1));
}

PartFile::Buffer::pos_type PartFile::Buffer::seekpos(pos_type position, std::ios_base::openmode which) {
  // The held bytes belong at the old offset, so they must go out before start_ changes.
  if (!(which & std::ios_base::out) || !Drain()) return pos_type(off_type(-1));
  start_ = static_cast<std::int64_t>(position);
  return position;
}

PartFile::PartFile(const std::string& path) : stream_(&buffer_) {
  MakePathFolders(path);
  buffer_.fd = CreateFileExclusive(path, kPartPermissions);
  if (buffer_.fd < 0) {
    buffer_.error = errno ? errno : EIO;
    stream_.setstate(std::ios_base::badbit);
  }
}

PartFile::~PartFile() {
  if (buffer_.fd >= 0) ::close(buffer_.fd);
}

bool PartFile::Close() {
  if (buffer_.fd < 0) return buffer_.error == 0;
  stream_.flush();
  // flush does nothing on a stream already in a failed state, so the buffer is also drained
  // directly.
  buffer_.pubsync();
  if (::close(buffer_.fd) != 0 && buffer_.error == 0) buffer_.error = errno;
  buffer_.fd = -1;
  return buffer_.error == 0;
}
