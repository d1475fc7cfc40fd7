#pragma once
// The series of the file open for editing as a list of names, the model
// of the "Edit Series" dialog's list: each item's value points at its
// name (trailing blanks removed).
#include <array>
#include <vector>

#include "gui/framework/elist.h"

class Dedit;

class DeditSeriesList : public EList {
 public:
  explicit DeditSeriesList(Dedit& dedit) : dedit_(dedit) {}

  // Rebuilt from the file's records that are not deleted, in file order,
  // none selected.
  void Fill();

 private:
  // A name of 16 characters, its NUL and a spare byte.
  using NameEntry = std::array<char, 18>;
  Dedit& dedit_;
  std::vector<NameEntry> names_;
};
