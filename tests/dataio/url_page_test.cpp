// Web pages from a server on 127.0.0.1: character, line and raw reading,
// positions, and transfers that must fail (and say why) rather than
// deliver a page.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "core/messages/errors.h"
#include "dataio/sources/url_device.h"
#include "dataio/sources/url_page.h"
#include "dataio/sources/web_service_settings.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_application.h"
#include "tests/support/scripted_requests.h"

namespace {

using testsupport::LoopbackServer;
using testsupport::TempDir;

// Kept at file level because the alert hook is a plain function and can carry no state of its own.
// SetUp empties it before each test.
std::string alerts;
// The newline after each text lets a test compare the whole record, and so check the number and
// order of alerts as well as their words.
int RecordAlert(const char* text) {
  alerts += text;
  alerts += '\n';
  return 1;
}

class UrlPageTest : public testing::Test {
 protected:
  // The page has 13 bytes: a, 0xFF, b, CR, LF, c, d, CR, LF, l, a, s, t. The positions in the
  // tests below are offsets into this sequence.
  void SetUp() override {
    // Two CR LF lines, a byte 0xFF inside the first, a last line without LF.
    root_.Write("crlf.txt", std::string("a\xff" "b\r\ncd\r\nlast"));
    requests_.alert = RecordAlert;
    alerts.clear();
  }

  // Servers are locals of the test bodies, so they are gone before this folder is destroyed.
  TempDir root_;
  testsupport::ScriptedRequests requests_;
};

TEST_F(UrlPageTest, CharactersAndLinesDropCarriageReturnsWhichPositionsCount) {
  LoopbackServer server(root_.path());
  ASSERT_TRUE(server.started());
  URLPage page;
  ASSERT_EQ(page.Open(server.Url("/crlf.txt"), 1), 1);
  EXPECT_EQ(page.Size(), 13);
  // 0xFF must come back as 255. Read as a signed char it would be -1 and look like the end of the
  // page.
  const int want[] = {'a', 0xFF, 'b', '\n', 'c', 'd', '\n', 'l', 'a', 's', 't', -1};
  // Positions count raw bytes: after b the position is 3, and the newline takes CR and LF
  // together, giving 5. Reading at the end leaves it at 13.
  const long tells[] = {1, 2, 3, 5, 6, 7, 9, 10, 11, 12, 13, 13};
  for (std::size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(page.ReadChar(), want[i]) << "character " << i;
    EXPECT_EQ(page.Tell(), tells[i]) << "character " << i;
  }

  page.Rewind();
  // ReadLine's count leaves out the ending null (a count of 2 gives two characters below), so a
  // count of 7 needs eight bytes.
  char line[8];
  ASSERT_NE(page.ReadLine(line, 7), nullptr);
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_STREQ(line, "a\xff" "b\n");
  ASSERT_NE(page.ReadLine(line, 7), nullptr);
  EXPECT_STREQ(line, "cd\n");
  ASSERT_NE(page.ReadLine(line, 7), nullptr);
  // The last line has no line feed and is still delivered, without one added. Only the call after
  // it returns null.
  EXPECT_STREQ(line, "last");
  EXPECT_EQ(page.ReadLine(line, 7), nullptr);
  // A line longer than the room comes in pieces.
  page.Rewind();
  ASSERT_NE(page.ReadLine(line, 2), nullptr);
  EXPECT_STREQ(line, "a\xff");
}

TEST_F(UrlPageTest, SeeksStayInsideThePageAndRawReadsStopAtItsEnd) {
  LoopbackServer server(root_.path());
  ASSERT_TRUE(server.started());
  URLDEVICE device;
  ASSERT_EQ(device.OpenPage(server.Url("/crlf.txt")), 1);
  EXPECT_EQ(device.Size(), 13);
  EXPECT_EQ(device.Seek(4, 0), 0);
  // One past the size is refused, and the position stays at 4. Position 13, the end itself, is
  // allowed.
  EXPECT_EQ(device.Seek(14, 0), -1);
  EXPECT_EQ(device.Tell(), 4);
  // Byte 4 is the LF of the first line, since the CR at 3 was skipped by the seek.
  EXPECT_EQ(device.ReadChar(0), '\n');
  // From origin 2 the position becomes the end although the offset is -100, and the call reports
  // success.
  EXPECT_EQ(device.Seek(-100, 2), 0);
  EXPECT_EQ(device.Tell(), 13);
  // The device signals the end with 0xFFFF, where the page gives -1. Both differ from the byte
  // 0xFF.
  EXPECT_EQ(device.ReadChar(0), 0xFFFF);

  char buffer[16];
  // The filling shows which bytes a read has touched.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(device.Read(buffer, 1, 4), 0u);
  EXPECT_EQ(buffer[0], '#');
  ASSERT_EQ(device.Seek(9, 0), 0);
  // Eight bytes are asked for and four remain from offset 9, which make two items of two. The
  // result counts items, not bytes.
  EXPECT_EQ(device.Read(buffer, 2, 4), 2u);  // whole items only
  EXPECT_EQ(std::string(buffer, 5), "last#");
  EXPECT_EQ(device.Read(buffer, 1, 1), 0u);
  // Nothing is written to a page, so the count is 0.
  EXPECT_EQ(device.Put(5, "x"), 0);

  device.Rewind();
  EXPECT_EQ(device.ReadChar(0), 'a');
  EXPECT_EQ(device.ReadChar(0), 0xFF);  // a character, not the end
  device.Close();
  EXPECT_FALSE(device.HasHandle());
}

TEST_F(UrlPageTest, BlanksTravelEscapedAndTheKeyIsNeverShown) {
  root_.Write("a b.txt", "x\n");
  LoopbackServer server(root_.path());
  ASSERT_TRUE(server.started());
  URLPage page;
  ASSERT_EQ(page.Open(server.Url("/a b.txt?k=1"), 1), 1);
  // Only the blank is escaped. The query string reaches the server unchanged.
  EXPECT_EQ(server.Requests(), "/a%20b.txt?k=1\n");

  // With 0 as the second argument a failure raises an alert. The failing opens that pass 1 leave
  // the alerts empty.
  EXPECT_EQ(page.Open(server.Url("/none b?series_id=X&api_key=SECRET&x=1"), 0), 0);
  // The message shows the address as it was given, with its blank unescaped, and hides the key's
  // value up to the next & so that the later parameter stays readable.
  EXPECT_EQ(alerts, "Can't Open Page " + server.Url("/none b?series_id=X&api_key=(hidden)&x=1") +
                        "\nThe requested URL returned error: 404\n");
  // The key's name is matched in either case and keeps its spelling, and a key at the end of the
  // address is hidden too.
  EXPECT_EQ(AddressForMessages("http://h/p?API_KEY=abc"), "http://h/p?API_KEY=(hidden)");
}

TEST_F(UrlPageTest, BrokenTransfersFailWithTheirReasonAndLeaveNoPage) {
  LoopbackServer server(root_.path());
  // This server speaks TLS, and its case must fail over the certificate before any page is
  // delivered.
  LoopbackServer secure(root_.path(), {.tls = true, .fredKey = {}});
  ASSERT_TRUE(server.started());
  ASSERT_TRUE(secure.started());
  const struct {
    std::string url;
    const char* reason;  // part of libcurl's text, or ours
    long status;         // the HTTP error status the server answered with
  } cases[] = {
      {server.Url("/missing.txt"), "404", 404},
      {server.Url("/fred/series?series_id=STATUS503"), "503", 503},
      {server.Url("/loop"), "redirect", 0},
      {server.Url("/to-file"), "file", 0},
      {server.Url("/short"), "", 0},
      {server.Url("/huge"), "larger than 256 MiB", 0},
      {secure.Url("/crlf.txt"), "certificate", 0},
      {"http://127.0.0.1:1/x", "", 0},
  };
  for (const auto& c : cases) {
    URLPage page;
    EXPECT_EQ(page.Open(c.url, 1), 0) << c.url;
    EXPECT_EQ(page.Size(), 0) << c.url;
    // An empty reason is found in every text, so those cases rest on the next check, that some
    // reason was given.
    EXPECT_NE(page.FailureReason().find(c.reason), std::string::npos) << c.url << ": " << page.FailureReason();
    EXPECT_FALSE(page.FailureReason().empty()) << c.url;
    // Stays 0 when the failure was not an HTTP error answer, as with the redirects, the short page
    // and the refused size.
    EXPECT_EQ(page.ErrorStatus(), c.status) << c.url;
  }
  EXPECT_TRUE(alerts.empty());
  // The first request and ten redirects.
  const std::string requests = server.Requests();
  std::size_t hops = 0;
  // Requests are logged one to a line. Searching with the newline matches whole addresses ending
  // in /loop, and moving on by one finds the next.
  for (std::size_t at = 0; (at = requests.find("/loop\n", at)) != std::string::npos; ++at) ++hops;
  EXPECT_EQ(hops, 11u);
}

// A server that sends a byte now and then never stalls the transfer: the
// fetch time limit of the settings ends it.
TEST_F(UrlPageTest, TheFetchTimeLimitEndsATransferThatTrickles) {
  LoopbackServer server(root_.path());
  ASSERT_TRUE(server.started());
  // The settings are shared by the process, so they are saved here and put back right after the
  // transfer, before the checks.
  const WebServiceSettings saved = CurrentWebServiceSettings();
  CurrentWebServiceSettings().fetchSeconds = 1;
  URLPage page;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(page.Open(server.Url("/slow"), 1), 0);
  const auto took = std::chrono::steady_clock::now() - start;
  CurrentWebServiceSettings() = saved;
  EXPECT_NE(page.FailureReason().find("timed out"), std::string::npos) << page.FailureReason();
  EXPECT_LT(took, std::chrono::seconds(3));
  // The lower bound shows that the limit ended the transfer and not an early failure. It is a
  // little under one second to allow for timer rounding.
  EXPECT_GE(took, std::chrono::milliseconds(900));
}

TEST_F(UrlPageTest, ABreakRequestEndsTheTransferAndIsRaisedAfterIt) {
  LoopbackServer server(root_.path());
  ASSERT_TRUE(server.started());
  // Looked up here because the lookup goes by the calling thread: inside the breaker it would not
  // find this one.
  EThread* record = TheTestApplication().FindCurrentThread();
  ASSERT_NE(record, nullptr);
  std::thread breaker([record] {
    // The delay lets the transfer get under way, so the request arrives in the middle of it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    record->breakFlag.store(1);
  });
  URLPage page;
  const auto start = std::chrono::steady_clock::now();
  // Stays -1 if Open returns normally, which makes the check on the code fail.
  int code = -1;
  try {
    page.Open(server.Url("/slow"), 1);
  } catch (const InterruptException& e) {
    code = e.code;
  }
  // Joined before the checks, so the breaker can no longer set the flag while it is being tested.
  breaker.join();
  EXPECT_EQ(code, 1);
  // Raising the interrupt uses up the request. A flag left set would break the next transfer on
  // this thread.
  EXPECT_EQ(record->breakFlag.load(), 0);
  EXPECT_EQ(page.Size(), 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
