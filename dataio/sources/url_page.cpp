/*
 * Fetches a whole web page into one growing memory mapping and then serves it as raw blocks,
 * characters or lines. Open runs Perform, during which libcurl hands each piece of data to Append
 * and calls Progress from time to time. Those two stop a transfer by their return value and note
 * the reason in flags, which Perform and Open read once libcurl has returned. For reading,
 * readPosition_ tells how far the page has been taken into buffers and logicalPosition_ how far
 * the caller has got. A failed Open leaves the page empty.
 */
#include "dataio/sources/url_page.h"

#include <strings.h>

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

#include "core/app/eapplication.h"
#include "core/app/window_requests.h"
#include "dataio/sources/curl_library.h"
#include "dataio/sources/web_service_settings.h"

namespace {

constexpr long kBlock = 2L << 20;
constexpr long kConnectSeconds = 30;
constexpr long kStallSeconds = 60;  // below one byte a second this long ends a transfer

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }

}  // namespace

std::string AddressForMessages(const std::string& url) {
  static constexpr char kKey[] = "api_key=";
  constexpr std::size_t kKeyLength = sizeof kKey - 1;
  std::string shown = url;
  const std::size_t query = shown.find('?');
  if (query == std::string::npos) return shown;
  // Each field is compared without regard to case. "?a=1&API_KEY=abc&b=2" becomes
  // "?a=1&API_KEY=(hidden)&b=2"; the 8 added to `end` is the length of "(hidden)", so the search
  // goes on at "b=2".
  for (std::size_t field = query + 1; field < shown.size();) {
    std::size_t end = shown.find('&', field);
    if (end == std::string::npos) end = shown.size();
    if (end - field >= kKeyLength && strncasecmp(shown.c_str() + field, kKey, kKeyLength) == 0) {
      shown.replace(field + kKeyLength, end - field - kKeyLength, "(hidden)");
      end = field + kKeyLength + 8;
    }
    field = end + 1;
  }
  return shown;
}

URLPage::URLPage() : curl_(LoadCurl()) {
  // Without the library or a handle the object still exists, and Open then fails with the reason.
  if (curl_) handle_ = curl_->easyInit();
}

URLPage::~URLPage() {
  if (curl_ && handle_) curl_->easyCleanup(Easy(handle_));
  if (bytes_) munmap(bytes_, static_cast<std::size_t>(capacity_));
}

bool URLPage::Grow(long needed) {
  if (needed <= capacity_) return true;
  // Doubling keeps the number of moves small. The first 65536 bytes ask for 65536 and get one
  // block of 2097152; a byte more than that block holds makes it two blocks.
  long wanted = std::max(needed, 2 * capacity_);
  if (size_ == 0) {
    // An announced length is taken at once: a large page then moves no
    // bytes while it arrives.
    curl_off_t announced = -1;
    if (curl_->easyGetinfo(Easy(handle_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK &&
        announced > wanted && announced <= kLargestPage)
      wanted = static_cast<long>(announced);
  }
  // Whole 2 MiB blocks, which the kernel may back with huge pages: first
  // touches of fresh small pages would cost more than the transfer itself.
  wanted = std::min((wanted + kBlock - 1) / kBlock * kBlock, kLargestPage);
  void* grown = bytes_ ? mremap(bytes_, static_cast<std::size_t>(capacity_), static_cast<std::size_t>(wanted),
                                MREMAP_MAYMOVE)
                       : mmap(nullptr, static_cast<std::size_t>(wanted), PROT_READ | PROT_WRITE,
                              MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  // A failed mremap leaves the old mapping as it was, so bytes_ and capacity_ still belong
  // together and the destructor can release them.
  if (grown == MAP_FAILED) return false;
  madvise(grown, static_cast<std::size_t>(wanted), MADV_HUGEPAGE);
  bytes_ = static_cast<char*>(grown);
  capacity_ = wanted;
  return true;
}

std::size_t URLPage::Append(char* data, std::size_t size, std::size_t count, void* page) {
  URLPage& p = *static_cast<URLPage*>(page);
  const std::size_t n = size * count;
  // Comparing with the room left avoids a sum that could overflow. The room is never negative,
  // because size_ grows only after this test.
  if (n > static_cast<std::size_t>(kLargestPage - p.size_)) {
    p.tooLarge_ = true;
    return 0;
  }
  if (!p.Grow(p.size_ + static_cast<long>(n))) {
    // Returning fewer bytes than were offered makes libcurl end the transfer.
    p.outOfMemory_ = true;
    return 0;
  }
  std::memcpy(p.bytes_ + p.size_, data, n);
  p.size_ += static_cast<long>(n);
  return n;
}

// Nothing may unwind through libcurl: a break request only ends the
// transfer here, and Open raises it once libcurl has returned.
int URLPage::Progress(void* page, long long downTotal, long long, long long, long long) {
  URLPage& p = *static_cast<URLPage*>(page);
  if (downTotal > kLargestPage) {
    p.tooLarge_ = true;
    return 1;
  }
  EApplication* app = EApplication::Instance();
  if (!app) return 0;
  try {
    EThread* record = app->FindCurrentThread();
    if (!record) return 0;
    // Only the thread at the head of the thread list handles window messages here; other threads
    // just look at their own break flag.
    if (record == app->ThreadList()) app->PumpMessages();
    if (record->breakFlag.load(std::memory_order_acquire)) {
      p.breakSeen_ = true;
      return 1;
    }
  } catch (...) {
    return 1;  // whatever the window messages raised ends the transfer
  }
  return 0;
}

int URLPage::Perform(const std::string& escaped) {
  CURL* h = Easy(handle_);
  char errorText[CURL_ERROR_SIZE] = "";
  curl_->easySetopt(h, CURLOPT_URL, escaped.c_str());
  curl_->easySetopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_->easySetopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_->easySetopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_->easySetopt(h, CURLOPT_MAXREDIRS, static_cast<long>(kMostRedirects));
  curl_->easySetopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_->easySetopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  // Makes a status of 400 or above a failure, so that the text of an error page is not taken for
  // the page.
  curl_->easySetopt(h, CURLOPT_FAILONERROR, 1L);
  curl_->easySetopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kLargestPage));
  curl_->easySetopt(h, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_->easySetopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_->easySetopt(h, CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  // A server that sends a few bytes a second never stalls: the whole
  // transfer has a limit of its own.
  curl_->easySetopt(h, CURLOPT_TIMEOUT, std::max(1L, CurrentWebServiceSettings().fetchSeconds));
  curl_->easySetopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_->easySetopt(h, CURLOPT_BUFFERSIZE, 65536L);
  curl_->easySetopt(h, CURLOPT_WRITEFUNCTION, &URLPage::Append);
  curl_->easySetopt(h, CURLOPT_WRITEDATA, this);
  // Progress is called only when this is switched off.
  curl_->easySetopt(h, CURLOPT_NOPROGRESS, 0L);
  curl_->easySetopt(h, CURLOPT_XFERINFOFUNCTION, &URLPage::Progress);
  curl_->easySetopt(h, CURLOPT_XFERINFODATA, this);
  curl_->easySetopt(h, CURLOPT_ERRORBUFFER, errorText);
  curl_->easySetopt(h, CURLOPT_HEADERDATA, nullptr);
  curl_->easySetopt(h, CURLOPT_NOBODY, 0L);
  // Open may call this twice, and the second try must not add to bytes or flags of the first.
  Clear();
  tooLarge_ = outOfMemory_ = breakSeen_ = false;
  const CURLcode result = curl_->easyPerform(h);
  // The buffer is local to this call while the handle lives on, so the handle must forget it.
  curl_->easySetopt(h, CURLOPT_ERRORBUFFER, nullptr);
  if (result == CURLE_OK) return 0;
  if (result == CURLE_HTTP_RETURNED_ERROR) curl_->easyGetinfo(h, CURLINFO_RESPONSE_CODE, &errorStatus_);
  // The flags come first because libcurl itself reports only that a callback stopped the transfer.
  if (tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) failure_ = "The page is larger than 256 MiB";
  else if (outOfMemory_) failure_ = "Not enough memory for the page";
  else failure_ = errorText[0] ? errorText : curl_->easyStrerror(result);
  return static_cast<int>(result);
}

int URLPage::Open(const std::string& url, int quiet) {
  // Blanks are the one character escaped; the address is otherwise sent
  // as given.
  std::string escaped;
  escaped.reserve(url.size());
  for (char c : url) {
    if (c == ' ') escaped += "%20";
    else escaped += c;
  }
  Clear();
  failure_.clear();
  errorStatus_ = 0;
  int result = -1;
  if (handle_) {
    result = Perform(escaped);
    if (result == CURLE_COULDNT_RESOLVE_HOST) {
      // A name that cannot be resolved gets one more try with IPv4 alone. The setting stays on the
      // handle for later pages.
      curl_->easySetopt(Easy(handle_), CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
      failure_.clear();
      result = Perform(escaped);
    }
  } else {
    failure_ = curl_ ? "No transfer handle" : CurlLoadFailure();
  }
  if (result == 0) {
    Rewind();
    return 1;
  }
  Clear();
  if (breakSeen_) {
    // Reset first, so that a raise that leaves by an exception does not leave the flag set.
    breakSeen_ = false;
    if (EApplication* app = EApplication::Instance()) app->RaiseInterrupt(1);
  }
  if (!quiet) {
    const std::string text = "Can't Open Page " + AddressForMessages(url) + "\n" + failure_;
    Requests().Alert(text.c_str());
  }
  return 0;
}

long URLPage::Read(void* destination, long n) {
  // Character reading starts afresh after a raw read.
  linePosition_ = -1;
  const long k = std::min(n, size_ - readPosition_);
  if (k <= 0) return 0;
  std::memcpy(destination, bytes_ + readPosition_, static_cast<std::size_t>(k));
  readPosition_ += k;
  logicalPosition_ = readPosition_;
  return k;
}

int URLPage::ReadChar() {
  for (;;) {
    if (linePosition_ < 0 || linePosition_ >= lineCount_) {
      const long k = std::min(static_cast<long>(sizeof lineBuffer_), size_ - readPosition_);
      if (k <= 0) return -1;
      std::memcpy(lineBuffer_, bytes_ + readPosition_, static_cast<std::size_t>(k));
      readPosition_ += k;
      lineCount_ = static_cast<int>(k);
      linePosition_ = 0;
    }
    const unsigned char c = static_cast<unsigned char>(lineBuffer_[linePosition_++]);
    // Counts the skipped carriage returns too, so the position stays a byte offset into the page
    // that Seek can use.
    ++logicalPosition_;
    if (c != '\r') return c;
  }
}

// Stores up to n characters and then a NUL, so the buffer needs n + 1 bytes. The page "ab\r\ncd"
// gives "ab\n", then "cd", then null; a longer line comes in pieces.
char* URLPage::ReadLine(char* buffer, int n) {
  int stored = 0;
  int c = 0;
  while (stored < n && (c = ReadChar()) >= 0) {
    buffer[stored++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[stored] = '\0';
  return stored == 0 && c < 0 ? nullptr : buffer;
}

int URLPage::Seek(long offset, int whence) {
  const long target = whence == 0 ? offset : whence == 1 ? logicalPosition_ + offset : size_;
  if (target < 0 || target > size_) return -1;
  readPosition_ = logicalPosition_ = target;
  // Drops the characters buffered from the old place; the next ReadChar fills the buffer from the
  // new one.
  linePosition_ = -1;
  return 0;
}

void URLPage::Rewind() {
  readPosition_ = logicalPosition_ = 0;
  linePosition_ = -1;
  lineCount_ = 0;
}

long URLPage::Bytes(const char** bytes) const {
  if (bytes) *bytes = bytes_;
  return size_;
}

void URLPage::Clear() {
  // The mapping is kept for the next page; only the destructor releases it.
  size_ = 0;
  Rewind();
}
