/*
 * Holds the current note in one static slot: a scope moves the old note into itself and puts it
 * back when it ends, so nested scopes must end in reverse order.
 */
#include "language/expressions/undefined_name_note.h"

#include <utility>

namespace {

UndefinedNameNote::Note& CurrentNote() {
  static UndefinedNameNote::Note note;
  return note;
}

}  // namespace

UndefinedNameNote::UndefinedNameNote(Note note) : previous_(std::move(CurrentNote())) {
  CurrentNote() = std::move(note);
}

UndefinedNameNote::~UndefinedNameNote() { CurrentNote() = std::move(previous_); }

std::string UndefinedNameNoteFor(const std::string& name) {
  const UndefinedNameNote::Note& note = CurrentNote();
  return note ? note(name) : std::string();
}
