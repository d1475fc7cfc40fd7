#pragma once
// A vendor's client library opened at run time (dlopen) and its entry
// points. A library stays loaded for the life of the process.
#include <string>

// Far beyond any series or text a vendor library holds; a larger count is
// a fault of the library, not a reason to allocate.
inline constexpr int kMaxVendorCount = 1 << 28;

class VendorLibrary {
 public:
  // Opens the file (a name without '/' goes to dlopen's own search); false
  // with the reason when it cannot be opened.
  bool Open(const std::string& file, std::string& reason);
  bool IsOpen() const { return handle_ != nullptr; }
  const std::string& File() const { return file_; }
  // Binds fn to the entry point of that name; error 1803 naming the
  // library and the entry when the library lacks it.
  template <class F>
  void Require(F*& fn, const char* name) const {
    fn = reinterpret_cast<F*>(Entry(name));
    if (!fn) RaiseMissingEntry(name);
  }

 private:
  void* Entry(const char* name) const;
  [[noreturn]] void RaiseMissingEntry(const char* name) const;

  void* handle_ = nullptr;
  std::string file_;
};

// Opens a library whose failure is error 1803 naming the file and the
// reason.
void RequireVendorLibrary(VendorLibrary& library, const std::string& file);
