#pragma once
// An alert showing a numbered message of the message file with its
// arguments, for windows that report a failure without raising it.
#include <array>

#include "core/app/window_requests.h"
#include "core/messages/message_file.h"
#include "core/text/format.h"

template <class... A>
void ShowNumberedAlert(int number, const A&... a) {
  char text[2048];
  FormatToBuffer(text, sizeof text, LookupMessage(number).c_str(), a...);
  Requests().Alert(text);
}
