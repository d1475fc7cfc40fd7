/*
 * Checks and applies a picture's header, copies its stream out to a file, and serves bytes from
 * memory or from a C file. Header reading and saving go through the virtual Seek and Read, so both
 * work on either source. Memory reads index the bytes with the caller's position, while file reads
 * follow the file's own offset and only keep the position in step, so a jump in a file needs a
 * Seek.
 */
#include "graphics/picture/zgf_picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/stream/graph_value_encoding.h"

namespace {

constexpr long kCopyBlock = 256;

constexpr long kHeaderBytes = graphstream::kHeaderBytes;

}  // namespace

bool ZGFPicture::ReadHeader(long& position) {
  Seek(0);
  position = 0;
  unsigned char header[kHeaderBytes];
  if (Read(kHeaderBytes, header, position) < kHeaderBytes) return false;
  if (static_cast<std::uint32_t>(graphstream::LoadInt32(header)) != graphstream::kMagic) return false;
  // The flag, set here or by SetSize, keeps a replay from overwriting sizes the caller has since
  // set or cleared.
  if (!headerRead_) {
    width_ = graphstream::LoadInt32(header + 4);
    height_ = graphstream::LoadInt32(header + 8);
    hasSize_ = width_ != 0 && height_ != 0;
    headerRead_ = true;
  }
  return true;
}

void ZGFPicture::SetSize(double width, double height) {
  width_ = width;
  height_ = height;
  hasSize_ = true;
  headerRead_ = true;
}

bool ZGFPicture::SaveToFile(std::FILE* file) {
  Seek(0);
  long position = 0;
  unsigned char header[kHeaderBytes] = {};
  Read(kHeaderBytes, header, position);
  std::int32_t width = 0, height = 0;
  if (hasSize_) {
    // One decision covers both sizes, so their ratio survives: 16.5 by 12 is stored as 16500 and
    // 12000, but 12000 by 500 stays unscaled.
    const bool scale = std::fabs(width_) < 10000 && std::fabs(height_) < 10000;
    width = graphstream::ClampToInt32(scale ? width_ * 1000 : width_);
    height = graphstream::ClampToInt32(scale ? height_ * 1000 : height_);
  }
  graphstream::StoreInt32(header + 4, width);
  graphstream::StoreInt32(header + 8, height);
  bool ok = std::fwrite(header, 1, kHeaderBytes, file) == static_cast<std::size_t>(kHeaderBytes);
  unsigned char block[kCopyBlock];
  // A short block ends the copy, so a stream that fills its last block exactly takes one more
  // read, which returns 0.
  for (long n = kCopyBlock; ok && n == kCopyBlock;) {
    n = Read(kCopyBlock, block, position);
    if (n > 0) ok = std::fwrite(block, 1, static_cast<std::size_t>(n), file) == static_cast<std::size_t>(n);
  }
  return ok && std::fflush(file) == 0;
}

PictureMem::PictureMem(std::vector<std::uint8_t> bytes, int colour) : ZGFPicture(colour), bytes_(std::move(bytes)) {}

int PictureMem::ReadByte(long& position) {
  // A stored byte of 255 looks the same as the end; only the unmoved position tells them apart.
  if (position < 0 || position >= static_cast<long>(bytes_.size())) return 255;
  return bytes_[static_cast<std::size_t>(position++)];
}

long PictureMem::Read(long n, void* destination, long& position) {
  const long size = static_cast<long>(bytes_.size());
  const long available = position >= 0 && position < size ? std::min(n, size - position) : 0;
  if (available > 0) std::memcpy(destination, bytes_.data() + position, static_cast<std::size_t>(available));
  position += n;
  return available;
}

PictureFile::~PictureFile() {
  if (file_) std::fclose(file_);
}

void PictureFile::Seek(long position) { std::fseek(file_, position, SEEK_SET); }

int PictureFile::ReadByte(long& position) {
  const int c = std::fgetc(file_);
  if (c == EOF) return 255;
  ++position;
  return c;
}

long PictureFile::Read(long n, void* destination, long& position) {
  const std::size_t got = n > 0 ? std::fread(destination, 1, static_cast<std::size_t>(n), file_) : 0;
  position += n;
  return static_cast<long>(got);
}
