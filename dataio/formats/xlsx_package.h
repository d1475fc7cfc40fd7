#pragma once
// The zip package of an Office Open XML workbook, read through minizip over
// a unit's device, and the tinyxml document that loads one package member.
// Members are inflated as they are read, never allocated by the size their
// directory entry declares. Inflation is bounded by a ratio to the
// member's compressed size and by an absolute size, so a small file that
// would inflate to gigabytes is refused before it takes memory or time; a
// member beyond its bound, one that fails to inflate or whose CRC does not
// match raises error 1819 with "XLSX".
#include <cstddef>
#include <cstdint>
#include <string>

#include <tinyxml.h>
#include <unzip.h>

#include "dataio/formats/zip_directory.h"

class UNITDEVICE;

[[noreturn]] void RaiseDamagedXLSX();

class XlsxPackage {
 public:
  XlsxPackage() = default;
  XlsxPackage(const XlsxPackage&) = delete;
  XlsxPackage& operator=(const XlsxPackage&) = delete;
  ~XlsxPackage() { Close(); }

  // False when the device holds no zip package.
  bool Open(UNITDEVICE& device);
  void Close();
  bool IsOpen() const { return zip_ != nullptr; }

  // Opens a member for reading; false when the package has none of that
  // name. Compared without regard to case when asked.
  bool OpenMember(const std::string& name, bool ignoreCase);
  // Up to n bytes of the open member; 0 at its end.
  std::size_t Read(char* buffer, std::size_t n);
  // The rest of the open member, which must not be larger than `most`
  // bytes.
  std::string ReadRest(std::size_t most);
  // The most the open member may inflate to, and what its directory entry
  // declares.
  std::uint64_t InflationLimit() const { return limit_; }
  std::uint64_t DeclaredSize() const { return declared_; }

  // What minizip reads: the device, with the directory mended where its
  // entries hold their sizes in zip64 fields.
  struct DeviceView {
    UNITDEVICE* device = nullptr;
    const ZipDirectoryOverlay* overlay = nullptr;
  };

 private:
  ZipDirectoryOverlay overlay_;
  DeviceView view_;
  unzFile zip_ = nullptr;
  bool memberOpen_ = false;
  bool memberEnded_ = false;
  std::uint64_t delivered_ = 0;
  std::uint64_t limit_ = 0, declared_ = 0;
};

// A tinyxml document parsed from the package member that is open. Parts
// parsed whole (the workbook, its relationships, the styles) are small;
// one beyond kMostWholePartBytes, or nested deeper than the parser can
// take, raises 1819.
class TiXmlZipDocument : public TiXmlDocument {
 public:
  static constexpr std::size_t kMostWholePartBytes = std::size_t{16} << 20;

  explicit TiXmlZipDocument(XlsxPackage& package) : package_(package) {}
  // Replaces the document by the parsed member; false when the parse fails.
  bool LoadCurrentEntry();

 private:
  XlsxPackage& package_;
};

// The child element of that name, else the one of the prefixed name.
TiXmlElement* ChildElement(TiXmlNode* parent, const char* name, const std::string& prefix);
// The first top-level element whose name holds `name`; `prefix` gets the
// characters before it.
TiXmlElement* RootElement(TiXmlDocument& document, const char* name, std::string& prefix);
