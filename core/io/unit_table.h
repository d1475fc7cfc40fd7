#pragma once
// The process-wide list of units, newest first.
#include <string>

#include "core/io/unit.h"

class UnitTable {
 public:
  enum How : int { kMustExist = 0, kCreate = 1, kWithFileName = 2, kIfPresent = 3 };
  // Looks a unit up without regard to case. Not found: kCreate makes it,
  // kMustExist is error 1804, anything else gives none. Found: kWithFileName
  // gives it only when it has a file name.
  static UNIT* FindUnit(const char* name, int how);
  // Finds or creates the unit and opens its target; none when the open
  // result is below 1.
  static UNIT* OpenUnit(const char* name, int mode, int request);
  // CHANGE name TO target: every later I/O of the unit goes to the target.
  static void ChangeUnit(const char* name, const char* targetName, int close);
  // Records every unit's alias target; with openStandard opens INPUT and
  // OUTPUT (OUTPUT falls back to SCREEN). OUTPUT's target becomes the
  // formatter's output.
  static void Refresh(int openStandard);
  // Empties the list without deleting the units.
  static void Clear();
  static UNIT* First() { return first_; }
  // Records the end of every unit's alias chain as its target.
  static void UpdateTargets();

 private:
  friend void DeleteUnit(UNIT* unit);
  static void Link(UNIT* unit);
  static void Unlink(UNIT* unit);
  static UNIT* first_;
};

// The OPEN instruction's core: the unit (created when needed) gets a new
// file name and mode; an open file of its own is closed first. Error 1805
// when the unit is in use.
UNIT* OpenUnit(const char* name, const std::string& fileName, int mode);
// The same without the in-use check and without closing.
UNIT* AssignUnit(const char* name, const std::string& fileName, int mode);
// Unlinks the unit and deletes it; aliases of it are dropped.
void DeleteUnit(UNIT* unit);
