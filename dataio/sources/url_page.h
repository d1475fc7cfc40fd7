#pragma once
// One web page fetched whole into memory over HTTP or HTTPS (libcurl's easy
// interface), then served as bytes, characters or lines. Transfers verify
// certificates against the system's store, follow at most 10 redirects
// (http and https only), refuse pages over 256 MiB and give up on a stalled
// connection and on one that takes longer in all than the fetch time limit
// of the web service settings.
#include <cstddef>
#include <string>

struct CurlLibrary;

class URLPage {
 public:
  static constexpr long kLargestPage = 256L << 20;
  static constexpr int kMostRedirects = 10;

  URLPage();
  ~URLPage();
  URLPage(const URLPage&) = delete;
  URLPage& operator=(const URLPage&) = delete;

  // Fetches the whole page; 1 on success, 0 on failure (the page is then
  // empty). Unless quiet, a failure shows "Can't Open Page" with the
  // address and the reason through the alert hook. A break request of the
  // calling thread ends the transfer and is raised once it has.
  int Open(const std::string& url, int quiet);

  // Copies at most n bytes from the read position; the count copied.
  long Read(void* destination, long n);
  // The next byte (0-255), carriage returns skipped; -1 at the end.
  int ReadChar();
  // The next line with its line feed (carriage returns dropped), at most n
  // characters of it a call, NUL-terminated (buffer holds n + 1 bytes); a
  // last line without line feed is delivered too. Null at the end.
  char* ReadLine(char* buffer, int n);
  // whence 0 from the start, 1 from the logical position, 2 the end (the
  // offset ignored); -1, with nothing changed, beyond the page.
  int Seek(long offset, int whence);
  void Rewind();
  // The logical position: carriage returns that character reading skipped
  // count in it.
  long Tell() const { return logicalPosition_; }
  long Size() const { return size_; }
  // Bytes from the read position (where raw reads continue) to the end.
  long Remaining() const { return size_ - readPosition_; }
  // The page size, and the bytes through `bytes`.
  long Bytes(const char** bytes) const;
  void Clear();

  // Why the last Open failed: libcurl's reason, or ours for a page too
  // large; empty after a success.
  const std::string& FailureReason() const { return failure_; }
  // The HTTP error status (400 or above) the server answered the last Open
  // with; 0 when the Open succeeded or the transfer broke down otherwise.
  long ErrorStatus() const { return errorStatus_; }

 private:
  static std::size_t Append(char* data, std::size_t size, std::size_t count, void* page);
  static int Progress(void* page, long long downTotal, long long downNow, long long upTotal, long long upNow);
  int Perform(const std::string& escaped);
  bool Grow(long needed);

  char lineBuffer_[4096];
  int lineCount_ = 0;
  int linePosition_ = -1;  // -1: empty
  long size_ = 0;
  long readPosition_ = 0;
  long logicalPosition_ = 0;
  char* bytes_ = nullptr;
  long capacity_ = 0;
  const CurlLibrary* curl_;  // null when libcurl cannot be loaded
  void* handle_ = nullptr;   // the easy handle, null when it could not be made
  bool tooLarge_ = false;
  bool outOfMemory_ = false;
  bool breakSeen_ = false;
  long errorStatus_ = 0;
  std::string failure_;
};

// The address as messages show it: the value of an api_key query field is
// hidden.
std::string AddressForMessages(const std::string& url);
