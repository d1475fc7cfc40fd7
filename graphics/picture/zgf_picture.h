#pragma once
// Pictures: finished graph streams that players read. PictureMem holds the
// stream of a graph built in this process, PictureFile reads a ZGF file.
// The read position belongs to the reader: every read names the position
// it advances.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/io/replacing_write.h"

class ZGFPicture {
 public:
  struct Frame {
    int left, top, right, bottom;
  };

  explicit ZGFPicture(int colour = 1) : colour_(colour) {}
  virtual ~ZGFPicture() = default;
  ZGFPicture(const ZGFPicture&) = delete;
  ZGFPicture& operator=(const ZGFPicture&) = delete;

  virtual void Seek(long position) = 0;
  // The next byte and the position advanced, or 255 at the end with the
  // position unchanged.
  virtual int ReadByte(long& position) = 0;
  // Copies up to n bytes, advances the position by n; the count copied.
  virtual long Read(long n, void* destination, long& position) = 0;
  static Frame GetDefaultFrame() { return {0, 0, 720, 540}; }

  // Checks the magic (position 12 after); the first accepted header gives
  // the sizes.
  bool ReadHeader(long& position);
  void SetSize(double width, double height);
  // Writes the picture as a ZGF file, its sizes scaled by 1000 when both
  // are below 10000; false when a write failed.
  bool SaveToFile(std::FILE* file);

  // Vector exports, written by the devices: false when a write failed or
  // nothing could be written (numbered warnings tell why). Colour mode 2
  // keeps the picture's own; play flags bit 0 leaves out the header
  // texts, bit 1 the footer.
  // kReported when the prolog was missing (a numbered warning says so).
  WriteOutcome ExportPostScript(std::FILE* file, bool portrait, int colourMode, int playFlags);
  bool ExportPostScriptFile(const std::string& path, bool portrait, int colourMode, int playFlags);
  // The EPS converted by GhostScript; the PDF replaces `path` only once
  // it is complete. False when it was not written: with the reason for
  // message 1803 when the file could not be made, with an empty one when a
  // warning told why.
  bool ExportPdf(const std::string& path, bool portrait, int colourMode, int playFlags, std::string& reason);
  // Label variant 1 places labels by label origin, 0 by offsets.
  bool ExportHPGL(std::FILE* file, int labelVariant);
  bool ExportPIC(std::FILE* file);

  bool HasSize() const { return hasSize_; }
  // Drawn in the device's proportions from now on.
  void ClearSize() { hasSize_ = false; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  int Colour() const { return colour_; }
  void SetColour(int colour) { colour_ = colour; }

 private:
  bool hasSize_ = false;
  bool headerRead_ = false;
  double width_ = 0, height_ = 0;
  int colour_;
};

class PictureMem : public ZGFPicture {
 public:
  // Takes a whole stream, header and records.
  PictureMem(std::vector<std::uint8_t> bytes, int colour = 1);
  void Seek(long) override {}
  int ReadByte(long& position) override;
  long Read(long n, void* destination, long& position) override;
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

class PictureFile : public ZGFPicture {
 public:
  // Owns the file, open for binary reading: the destructor closes it.
  explicit PictureFile(std::FILE* file, int colour = 1) : ZGFPicture(colour), file_(file) {}
  ~PictureFile() override;
  void Seek(long position) override;
  int ReadByte(long& position) override;
  long Read(long n, void* destination, long& position) override;

 private:
  std::FILE* file_;
};
