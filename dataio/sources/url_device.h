#pragma once
// The device of a unit whose file name is a web address: the page is
// fetched whole when the unit opens and then read like a text file.
// Writing to it fails.
#include <string>

#include "core/io/unit_device.h"

class URLPage;
class UNIT;

class URLDEVICE : public UNITDEVICE {
 public:
  URLDEVICE() = default;
  ~URLDEVICE() override;

  URLPage* Page() const { return static_cast<URLPage*>(handle_); }

  // Fetches the page into a new URLPage (failures shown); on success it
  // replaces the page held, on failure nothing changes. 1 or 0.
  int OpenPage(const std::string& url);

  // The next character (0-255, carriage returns skipped), kEnd at the end.
  int ReadChar(int prompt) override;
  int DeviceType() override { return kUrl; }
  void CloseFile() override { Close(); }
  void Rewind() override;
  int Seek(long offset, int whence) override;
  // The whole items that remain, at most count; nothing at the end.
  std::size_t Read(void* buffer, std::size_t itemSize, std::size_t count) override;
  long Tell() override;
  long Size() override;
  // Releases the page.
  int Close() override;
  int Put(int kind, const char* text) override { return 0; }
};

// The unit opener for web addresses: the unit's URL device (made when it
// has none) fetches the page; above 0 on success. A failure leaves the
// unit's device as it was.
int OpenUrlOnUnit(UNIT& unit, const std::string& url);

// Lets units open web addresses.
void InstallUrlOpener();
