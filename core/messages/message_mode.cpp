#include "core/messages/message_mode.h"

#include <string>

#include "core/app/framework_hooks.h"
#include "core/messages/errors.h"
#include "core/messages/message_file.h"
#include "core/text/format.h"

namespace {

MessageHookFn messageHook = DefaultMessageHook;
int messageMode = kMessageNormal;
int lastMessageNumber = 0;

// Formats without the design's 255-character cut: a text holding a long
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
  PrintOutput("## %s\n", text);
  return 1;
}

int AlertMessageHook(const char* text) { return AlertHook(text); }

MessageHookFn SetMessageHook(MessageHookFn hook) {
  const MessageHookFn previous = messageHook;
  messageHook = hook;
  return previous;
}

MessageHookFn CurrentMessageHook() { return messageHook; }

int SetMessageMode(int mode) {
  const int previous = messageMode;
  messageMode = mode;
  return previous;
}

int MessageMode() { return messageMode; }
bool IsNormalMessageMode() { return messageMode == kMessageNormal; }
int LastMessageNumber() { return lastMessageNumber; }
void RecordMessageNumber(int number) { lastMessageNumber = number; }

int ExpandMessage(int number, FormatArgs arguments) {
  std::string text = FormatMessageText(LookupMessage(number), arguments);
  CollapseSpaces(text);
  RecordMessageNumber(number);
  if (messageMode == kMessageSilent) return number;
  return messageHook(text.c_str());
}

void MessageModeSaver::UseAlertBox() {
  hook_ = SetMessageHook(AlertMessageHook);
  mode_ = SetMessageMode(kMessageAlert);
}

void MessageModeSaver::Restore() {
  SetMessageHook(hook_);
  SetMessageMode(mode_);
}
