/*
 * Holds the current link in one pointer that is never null: installing null selects the do-nothing
 * default.
 */
#include "core/messages/interpreter_link.h"

namespace {
MessageInterpreterLink windowlessLink;
MessageInterpreterLink* currentLink = &windowlessLink;
}  // namespace

void SetMessageInterpreterLink(MessageInterpreterLink* link) {
  currentLink = link ? link : &windowlessLink;
}

MessageInterpreterLink& CurrentMessageInterpreterLink() { return *currentLink; }
