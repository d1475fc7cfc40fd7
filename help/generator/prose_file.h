#pragma once
// The prose of the help pages, kept beside the generator in text files: one
// entry per instruction or function group, in blocks
//   == KEY NAME
//   A paragraph saying what it does (any number of lines).
//   parameters:
//   meaning                  (one line per parameter, in the order written)
//   options:
//   TOKEN WORD: meaning      (the full option word and what it does)
//   TOKEN WORD [default]: meaning   (a default as a person reads it)
//   errors:
//   how an estimator's standard errors are computed (any number of lines)
//   sets: %NAME %NAME ...
//   variables:
//   %NAME: what the value holds beyond its title (the convention it follows;
//   shown in its row of the reserved variables)
//   match: WORD WORD ...     (function groups: words of the signatures)
//   example:
//   program lines
//   shows:
//   lines of the example's output the page states (the help test finds
//   each, in order, in what the example prints)
// Lines starting with "#" outside an example are comments; a line
// "title: TEXT" names the family of the entries after it.
#include <map>
#include <string>
#include <vector>

// One option line: the word written in programs, the default when the
// prose gives it, and what the option does.
struct OptionProse {
  std::string word;
  std::string fallback;
  std::string meaning;
};

struct ProseEntry {
  std::string key;   // the instruction's key (three letters) or a group's name
  std::string name;  // the full word a person writes
  std::string family;
  std::string familyTitle;
  std::string description;
  std::vector<std::string> parameters;
  std::map<std::string, OptionProse> options;  // by the declared token
  std::string errors;  // an estimator's standard errors at default settings
  std::string sets;
  std::map<std::string, std::string> variableNotes;  // by reserved variable
  std::string match;
  std::vector<std::string> example;
  std::vector<std::string> shows;
};

// Reads "WORD [default]: meaning" (each part but the word may be left out).
OptionProse ParseOptionProse(const std::string& text);

// Reads every entry of the file, under the family named by its stem;
// false with the reason when the file cannot be read or is malformed.
bool ReadProseFile(const std::string& path, std::vector<ProseEntry>& entries, std::string& reason);
