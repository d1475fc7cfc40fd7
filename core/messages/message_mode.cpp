#include "core/messages/message_mode.h"

#include <string>

#include "core/app/window_requests.h"
#include "core/messages/errors.h"
#include "core/messages/message_file.h"
#include "core/text/format.h"

namespace {

// The message system's process-wide state (the file and the clean-up
// stack keep their own).
struct NumberedMessage {
  MessageHookFn hook = DefaultMessageHook;
  int mode = kMessageNormal;
  int lastNumber = 0;
};

NumberedMessage state;

// Formats without a 255-character cut: a text holding a long
// path is shown whole.
std::string FormatMessageText(const std::string& format, FormatArgs arguments) {
  std::string out(1024, '\0');
  for (;;) {
    const std::size_t n = FormatToBufferArgs(out.data(), out.size(), format.c_str(), arguments);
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

MessageHookFn SetMessageHook(MessageHookFn hook) {
  const MessageHookFn previous = state.hook;
  state.hook = hook;
  return previous;
}

MessageHookFn CurrentMessageHook() { return state.hook; }

int SetMessageMode(int mode) {
  const int previous = state.mode;
  state.mode = mode;
  return previous;
}

int MessageMode() { return state.mode; }
bool IsNormalMessageMode() { return state.mode == kMessageNormal; }
int LastMessageNumber() { return state.lastNumber; }
void RecordMessageNumber(int number) { state.lastNumber = number; }

int ExpandMessage(int number, FormatArgs arguments) {
  std::string text = FormatMessageText(LookupMessage(number), arguments);
  CollapseSpaces(text);
  RecordMessageNumber(number);
  if (state.mode == kMessageSilent) return number;
  return state.hook(text.c_str());
}

void MessageModeSaver::UseAlertBox() {
  hook_ = SetMessageHook(AlertMessageHook);
  mode_ = SetMessageMode(kMessageAlert);
}

void MessageModeSaver::Restore() {
  SetMessageHook(hook_);
  SetMessageMode(mode_);
}
