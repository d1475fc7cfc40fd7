#include "dataio/sources/url_device.h"
#include "core/app/start_up_code.h"

#include <algorithm>

#include "core/io/unit.h"
#include "dataio/sources/url_page.h"

URLDEVICE::~URLDEVICE() { Close(); }

int URLDEVICE::OpenPage(const std::string& url) {
  auto* page = new URLPage;
  if (!page->Open(url, 0)) {
    delete page;
    return 0;
  }
  Close();
  handle_ = page;
  return 1;
}

int URLDEVICE::ReadChar(int) {
  if (!Page()) return kEnd;
  return Page()->ReadChar() & 0xFFFF;
}

void URLDEVICE::Rewind() {
  if (Page()) Page()->Rewind();
}

int URLDEVICE::Seek(long offset, int whence) { return Page() ? Page()->Seek(offset, whence) : -1; }

std::size_t URLDEVICE::Read(void* buffer, std::size_t itemSize, std::size_t count) {
  URLPage* page = Page();
  if (!page || itemSize == 0 || count == 0) return 0;
  // As fread: the whole items that remain; the text readers ask for one
  // byte more than is left to find the end.
  const std::size_t items = std::min(count, static_cast<std::size_t>(page->Remaining()) / itemSize);
  if (items > 0) page->Read(buffer, static_cast<long>(itemSize * items));
  return items;
}

long URLDEVICE::Tell() { return Page() ? Page()->Tell() : 0; }
long URLDEVICE::Size() { return Page() ? Page()->Size() : 0; }

int URLDEVICE::Close() {
  delete Page();
  handle_ = nullptr;
  return 0;
}

int OpenUrlOnUnit(UNIT& unit, const std::string& url) {
  // A unit that reads a page already keeps its device for the new one.
  auto* current = dynamic_cast<URLDEVICE*>(unit.Device());
  URLDEVICE* device = current ? current : new URLDEVICE;
  if (!device->OpenPage(url)) {
    if (device != current) delete device;
    return 0;
  }
  if (device != current) unit.SetDevice(device);
  return 1;
}

ZOLT_START_UP_CODE void InstallUrlOpener() { SetUrlOpener(OpenUrlOnUnit); }
