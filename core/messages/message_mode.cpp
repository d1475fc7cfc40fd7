/*
 * Turns a message number and its arguments into shown text: ExpandMessage looks up the format,
 * fills it in, squeezes the spaces, records the number and hands the text to the calling thread's
 * hook. Hook and mode are thread-local, so setting them needs no lock, while the last number is
 * one atomic shared by all threads. Its relaxed order publishes no other data.
 */
#include "core/messages/message_mode.h"

#include <atomic>
#include <string>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/messages/message_file.h"
#include "core/text/format.h"

namespace {

// Where the calling thread's messages go.
thread_local MessageChannel channel;
// The number of the last message of any thread, which a caller reads
// after the work it waited for.
std::atomic<int> lastNumber{0};

// Formats without a 255-character cut: a text holding a long
// path is shown whole.
std::string FormatMessageText(const std::string& format, FormatArgs arguments) {
  std::string out(1024, '\0');
  for (;;) {
    const std::size_t n = FormatToBufferArgs(out.data(), out.size(), format.c_str(), arguments);
    // A result that fills the buffer may have been cut, so it is formatted again: 1022 characters
    // are accepted at size 1024, 1023 retry at 4096.
    if (n + 1 < out.size()) {
      out.resize(n);
      return out;
    }
    out.assign(out.size() * 4, '\0');
  }
}

void CollapseSpaces(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(i > 0 && text[i] == ' ' && text[i - 1] == ' ')) out += text[i];
  text.swap(out);
}

}  // namespace

int DefaultMessageHook(const char* text) {
  EndPartialLine();
  PrintOutput("## %s\n", text);
  return 1;
}

int AlertMessageHook(const char* text) { return Requests().Alert(text); }

MessageChannel CurrentMessageChannel() { return channel; }
void SetMessageChannel(MessageChannel to) { channel = to; }

MessageHookFn SetMessageHook(MessageHookFn hook) {
  const MessageHookFn previous = channel.hook;
  channel.hook = hook;
  return previous;
}

MessageHookFn CurrentMessageHook() { return channel.hook; }

int SetMessageMode(int mode) {
  const int previous = channel.mode;
  channel.mode = mode;
  return previous;
}

int MessageMode() { return channel.mode; }
bool IsNormalMessageMode() { return channel.mode == kMessageNormal; }
int LastMessageNumber() { return lastNumber.load(std::memory_order_relaxed); }
void RecordMessageNumber(int number) { lastNumber.store(number, std::memory_order_relaxed); }

int ExpandMessage(int number, FormatArgs arguments) {
  std::string text = FormatMessageText(LookupMessage(number), arguments);
  CollapseSpaces(text);
  // Recorded before the hook runs, so the hook already reads this number; silent mode records it
  // too.
  RecordMessageNumber(number);
  if (channel.mode == kMessageSilent) return number;
  return channel.hook(text.c_str());
}

void MessageModeSaver::UseAlertBox() {
  // There is one saved slot, so a second call before Restore overwrites the first state; nested
  // work needs its own saver.
  saved_ = channel;
  channel = {AlertMessageHook, kMessageAlert};
}

void MessageModeSaver::Restore() { channel = saved_; }
