#pragma once
// One part file of a package being written in the temporary folder, as an
// output stream. Its bytes go out in blocks through the counted writes of
// core/io/durable_file.h, so a full disk or a killed process can be met at
// each of them. The stream can go back to overwrite what it wrote (the
// worksheet's used range).
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

class PartFile {
 public:
  // Makes the folders along `path` and the file itself (a new one).
  explicit PartFile(const std::string& path);
  ~PartFile();
  PartFile(const PartFile&) = delete;
  PartFile& operator=(const PartFile&) = delete;

  std::ostream& Stream() { return stream_; }
  // Writes what is held and closes the file; false when any byte did not
  // reach it (Error() tells why).
  bool Close();
  // The system's error number of the first failure, 0 when none.
  int Error() const { return buffer_.error; }

 private:
  class Buffer : public std::streambuf {
   public:
    Buffer();
    int fd = -1;
    int error = 0;

   protected:
    int_type overflow(int_type c) override;
    int sync() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

   private:
    bool Drain();
    std::vector<char> bytes_;
    std::int64_t start_ = 0;  // the file offset of the held bytes
  };

  Buffer buffer_;
  std::ostream stream_;
};
