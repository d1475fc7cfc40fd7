#pragma once
// The prose of the help pages, kept beside the generator in text files: one
// entry per instruction or function group, in blocks
//   == KEY NAME
//   A paragraph saying what it does (any number of lines).
//   parameters:
//   meaning                  (one line per parameter, in the order written)
//   options:
//   TOKEN WORD: meaning      (the full option word and what it does)
//   sets: %NAME %NAME ...
//   match: WORD WORD ...     (function groups: words of the signatures)
//   example:
//   program lines
// Lines starting with "#" outside an example are comments; a line
// "title: TEXT" names the family of the entries after it.
#include <map>
#include <string>
#include <vector>

struct ProseEntry {
  std::string key;   // the instruction's key (three letters) or a group's name
  std::string name;  // the full word a person writes
  std::string family;
  std::string familyTitle;
  std::string description;
  std::vector<std::string> parameters;
  std::map<std::string, std::string> options;  // token -> "WORD: meaning"
  std::string sets;
  std::string match;
  std::vector<std::string> example;
};

// Reads every entry of the file, under the family named by its stem;
// false with the reason when the file cannot be read or is malformed.
bool ReadProseFile(const std::string& path, std::vector<ProseEntry>& entries, std::string& reason);
