/*
 * Lets minizip read a workbook's zip package from a unit's device and bounds how far a member may
 * inflate. Open hands minizip the callbacks below with view_ as the stream, so that bytes pass
 * from the device through the directory overlay. OpenMember must succeed before Read yields
 * anything; it sets the limit that Read counts against, one member at a time. ReadRest gathers a
 * member whole for LoadCurrentEntry, and the element finders cope with a namespace prefix. The
 * device must stay valid while the package is read.
 */
#include "dataio/formats/xlsx_package.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/io/unit_device.h"
#include "core/messages/errors.h"
#include "dataio/xml_nesting.h"

namespace {

// No member of a workbook this reader takes is larger.
constexpr std::uint64_t kMostMemberBytes = std::uint64_t{1} << 30;
// Spreadsheet programs' worksheets inflate to 12 to 20 times their
// compressed size; deflate can reach 1,000. Members below kFreeBytes may
// inflate as they like.
constexpr std::uint64_t kMostInflation = 100;
constexpr std::uint64_t kFreeBytes = std::uint64_t{4} << 20;
constexpr std::size_t kChunk = 1 << 16;

// minizip's file functions over the unit's device, read through the
// mended directory; the view is the stream.
voidpf OpenDevice(voidpf opaque, const void*, int) { return opaque; }

uLong ReadDevice(voidpf, voidpf stream, void* buffer, uLong size) {
  auto* view = static_cast<XlsxPackage::DeviceView*>(stream);
  // Taken before the read moves it: the overlay needs the file offset of the buffer's first byte.
  const long at = view->device->Tell();
  const std::size_t got = view->device->Read(buffer, 1, size);
  if (at >= 0) view->overlay->Apply(static_cast<std::uint64_t>(at), static_cast<char*>(buffer), got);
  return static_cast<uLong>(got);
}

uLong WriteDevice(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T TellDevice(voidpf, voidpf stream) {
  const long at = static_cast<XlsxPackage::DeviceView*>(stream)->device->Tell();
  return at < 0 ? static_cast<ZPOS64_T>(-1) : static_cast<ZPOS64_T>(at);
}

long SeekDevice(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  // Where long has 32 bits, a larger offset would be cut by the cast below and lead elsewhere.
  if (offset > static_cast<ZPOS64_T>(LONG_MAX)) return -1;
  int whence = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_CUR: whence = 1; break;
    case ZLIB_FILEFUNC_SEEK_END: whence = 2; break;
    default: whence = 0; break;
  }
  return static_cast<XlsxPackage::DeviceView*>(stream)->device->Seek(static_cast<long>(offset), whence) == 0 ? 0 : -1;
}

// The unit stays open: its owner closes it.
int CloseDevice(voidpf, voidpf) { return 0; }
int DeviceError(voidpf, voidpf) { return 0; }

}  // namespace

void RaiseDamagedXLSX() { RaiseError(1819, "XLSX"); }

bool XlsxPackage::Open(UNITDEVICE& device) {
  Close();
  overlay_.Build(device);
  view_ = DeviceView{&device, &overlay_};
  if (device.Seek(0, 0) != 0) return false;
  zlib_filefunc64_def functions{};
  functions.zopen64_file = OpenDevice;
  functions.zread_file = ReadDevice;
  functions.zwrite_file = WriteDevice;
  functions.ztell64_file = TellDevice;
  functions.zseek64_file = SeekDevice;
  functions.zclose_file = CloseDevice;
  functions.zerror_file = DeviceError;
  // minizip copies the function table but keeps this pointer for later callbacks, so it must point
  // to a member, not to a local.
  functions.opaque = &view_;
  zip_ = unzOpen2_64("", &functions);
  return zip_ != nullptr;
}

void XlsxPackage::Close() {
  if (!zip_) return;
  if (memberOpen_) unzCloseCurrentFile(zip_);
  memberOpen_ = false;
  unzClose(zip_);
  zip_ = nullptr;
}

bool XlsxPackage::OpenMember(const std::string& name, bool ignoreCase) {
  if (!zip_) return false;
  if (memberOpen_) {
    // The result is not looked at: a caller may leave a member before its end.
    unzCloseCurrentFile(zip_);
    memberOpen_ = false;
  }
  if (unzLocateFile(zip_, name.c_str(), ignoreCase ? 2 : 1) != UNZ_OK) return false;
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(zip_, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) RaiseDamagedXLSX();
  if (info.compressed_size > kMostMemberBytes) RaiseDamagedXLSX();
  // The check above keeps the product within 64 bits. 10,000 compressed bytes come to 1,000,000
  // and get the 4 MiB floor instead; 100,000 allow 10,000,000; 20,000,000 come to 2,000,000,000
  // and are held to 1 GiB.
  limit_ = std::min(kMostMemberBytes, std::max<std::uint64_t>(kFreeBytes, info.compressed_size * kMostInflation));
  if (info.uncompressed_size > limit_) RaiseDamagedXLSX();
  if (unzOpenCurrentFile(zip_) != UNZ_OK) RaiseDamagedXLSX();
  memberOpen_ = true;
  memberEnded_ = false;
  delivered_ = 0;
  declared_ = info.uncompressed_size;
  return true;
}

std::size_t XlsxPackage::Read(char* buffer, std::size_t n) {
  if (!memberOpen_ || memberEnded_ || n == 0) return 0;
  // At most 1 MiB a call, so the count fits minizip's int result. Fewer bytes than asked for do
  // not mean the end; only 0 does.
  const unsigned ask = static_cast<unsigned>(n > kChunk * 16 ? kChunk * 16 : n);
  const int got = unzReadCurrentFile(zip_, buffer, ask);
  if (got < 0) RaiseDamagedXLSX();
  delivered_ += static_cast<std::uint64_t>(got);
  // The declared size may lie: what comes is counted.
  if (delivered_ > limit_) RaiseDamagedXLSX();
  if (got == 0) {
    // The whole member came: its CRC is checked now.
    memberEnded_ = true;
    const int closed = unzCloseCurrentFile(zip_);
    // Cleared before the raise, so that Close does not close the member again.
    memberOpen_ = false;
    if (closed != UNZ_OK) RaiseDamagedXLSX();
  }
  return static_cast<std::size_t>(got);
}

std::string XlsxPackage::ReadRest(std::size_t most) {
  std::string text;
  char chunk[kChunk];
  for (;;) {
    const std::size_t got = Read(chunk, sizeof chunk);
    if (got == 0) break;
    text.append(chunk, got);
    // Tested after each chunk, so the text passes the bound by at most 64 KiB before the raise.
    if (text.size() > most) RaiseDamagedXLSX();
  }
  return text;
}
bool TiXmlZipDocument::LoadCurrentEntry() {
  // A document loaded before still holds its nodes; they go first, so that the result is of this
  // part alone.
  Clear();
  ClearError();
  std::string text = package_.ReadRest(kMostWholePartBytes);
  if (!ParseXmlWithin(*this, text)) RaiseDamagedXLSX();
  return !Error();
}

TiXmlElement* ChildElement(TiXmlNode* parent, const char* name, const std::string& prefix) {
  if (!parent) return nullptr;
  if (TiXmlElement* plain = parent->FirstChildElement(name)) return plain;
  if (prefix.empty()) return nullptr;
  return parent->FirstChildElement((prefix + name).c_str());
}

// With name "workbook", an element "x:workbook" gives the prefix "x:", colon included, and
// "workbook" gives an empty one. When no element matches, prefix is left as it was.
TiXmlElement* RootElement(TiXmlDocument& document, const char* name, std::string& prefix) {
  for (TiXmlElement* e = document.FirstChildElement(); e; e = e->NextSiblingElement()) {
    const char* found = std::strstr(e->Value(), name);
    if (!found) continue;
    prefix.assign(e->Value(), static_cast<std::size_t>(found - e->Value()));
    if (prefix.size() > 255) prefix.resize(255);
    return e;
  }
  return nullptr;
}
