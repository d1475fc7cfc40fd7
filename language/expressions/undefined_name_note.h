#pragma once
// Where a name was read, when that explains why it is not defined (a word
// of a comment read on a # card, a series name read as a range's first
// entry): a scope sets the note that the report of 111 adds, in place of
// the usual guesses.
#include <functional>
#include <string>

class UndefinedNameNote {
 public:
  using Note = std::function<std::string(const std::string& name)>;
  explicit UndefinedNameNote(Note note);
  ~UndefinedNameNote();
  UndefinedNameNote(const UndefinedNameNote&) = delete;
  UndefinedNameNote& operator=(const UndefinedNameNote&) = delete;

 private:
  Note previous_;
};

// The note of the innermost scope for the name; empty outside every scope.
std::string UndefinedNameNoteFor(const std::string& name);
