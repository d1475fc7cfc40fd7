#include "core/io/unit_table.h"

#include <strings.h>

#include "core/messages/errors.h"
#include "core/text/format.h"

UNIT* UnitTable::first_ = nullptr;

namespace {

// The end of an alias chain. Chains cannot loop (CHANGE refuses cycles);
// the bound keeps a damaged table from hanging the program.
UNIT* ChainEnd(UNIT* unit) {
  int steps = 0;
  while (unit->Alias() && steps++ < 1000000) unit = unit->Alias();
  return unit;
}

bool ChainPassesThrough(UNIT* start, const UNIT* unit) {
  int steps = 0;
  for (UNIT* u = start; u && steps++ < 1000000; u = u->Alias())
    if (u == unit) return true;
  return false;
}

// Resets a unit for a new file: new low mode bits, the old high ones kept.
UNIT* Assign(UNIT* unit, const std::string& fileName, int mode) {
  const int high = unit->Mode() & ~unitmode::kOpenBits;
  unit->ResetState();
  unit->SetMode((mode & unitmode::kOpenBits) | high);
  unit->SetFileName(fileName);
  // Units that led through this one now end here.
  UnitTable::UpdateTargets();
  return unit;
}

}  // namespace

void UnitTable::Link(UNIT* unit) {
  unit->next_ = first_;
  first_ = unit;
}

void UnitTable::Unlink(UNIT* unit) {
  for (UNIT** p = &first_; *p; p = &(*p)->next_) {
    if (*p == unit) {
      *p = unit->next_;
      unit->next_ = nullptr;
      return;
    }
  }
}

void UnitTable::Clear() { first_ = nullptr; }

UNIT* UnitTable::FindUnit(const char* name, int how) {
  char wanted[17] = {};
  for (int i = 0; i < 16 && name[i]; ++i) wanted[i] = name[i];
  for (UNIT* u = first_; u; u = u->next_) {
    char have[17];
    u->GetName(have);
    if (strcasecmp(have, wanted) == 0) {
      if (how == kWithFileName && u->FileName().empty()) return nullptr;
      return u;
    }
  }
  if (how == kCreate) {
    UNIT* unit = new UNIT(name);
    Link(unit);
    return unit;
  }
  if (how == kMustExist) RaiseError(1804, wanted);
  return nullptr;
}

UNIT* UnitTable::OpenUnit(const char* name, int mode, int request) {
  UNIT* unit = FindUnit(name, kCreate)->IoUnit();
  return unit->Open(mode, request) < 1 ? nullptr : unit;
}

void UnitTable::UpdateTargets() {
  for (UNIT* u = first_; u; u = u->next_) u->target_ = u->alias_ ? ChainEnd(u) : nullptr;
}

void UnitTable::ChangeUnit(const char* name, const char* targetName, int close) {
  UNIT* target = FindUnit(targetName, kMustExist);
  UNIT* unit = FindUnit(name, kCreate);
  if (unit == target) return;
  char unitName[17], targetText[17];
  unit->GetName(unitName);
  target->GetName(targetText);
  if (unit->InUse()) RaiseError(1805, unitName, "CHANGE");
  if (ChainPassesThrough(target, unit)) RaiseError(1806, targetText, unitName);
  if (!unit->alias_ && close) unit->Close();
  if (unit->mode_ & unitmode::kCarryMode) {
    if (!(target->mode_ & unitmode::kCarryMode) && !target->Device()->HasHandle()) {
      target->mode_ = (unit->mode_ & unitmode::kOpenBits) | (target->mode_ & ~unitmode::kOpenBits);
    } else if (!UnitModesAgree(target->mode_, unit->mode_)) {
      target->RaiseModeConflict();
    }
  }
  unit->alias_ = target;
  // Every unit's target follows at once, so I/O through the unit (and the
  // formatter's output when it is this unit) goes to the new target.
  UpdateTargets();
}

void UnitTable::Refresh(int openStandard) {
  bool fellBack = false;
  for (;;) {
    UpdateTargets();
    if (!openStandard) break;
    OpenUnit("INPUT", 0, 141);
    if (OpenUnit("OUTPUT", unitmode::kWrite | unitmode::kCreate, 141)) break;
    // OUTPUT goes to the screen instead; once, so a screen that cannot be
    // opened either does not loop.
    if (fellBack) break;
    fellBack = true;
    ChangeUnit("OUTPUT", "SCREEN", 0);
  }
  UNIT* output = FindUnit("OUTPUT", kIfPresent);
  SetOutputSink(output ? output->IoUnit() : nullptr);
}

UNIT* OpenUnit(const char* name, const std::string& fileName, int mode) {
  UNIT* unit = UnitTable::FindUnit(name, UnitTable::kCreate);
  if (unit->InUse()) {
    char unitName[17];
    unit->GetName(unitName);
    RaiseError(1805, unitName, "OPEN");
  }
  if (!unit->Alias() && unit->Device()->HasHandle()) unit->Close();
  return Assign(unit, fileName, mode);
}

UNIT* AssignUnit(const char* name, const std::string& fileName, int mode) {
  return Assign(UnitTable::FindUnit(name, UnitTable::kCreate), fileName, mode);
}

void DeleteUnit(UNIT* unit) {
  UnitTable::Unlink(unit);
  // No unit may keep an alias to a unit that is gone.
  for (UNIT* u = UnitTable::First(); u; u = u->Next())
    if (u->alias_ == unit) u->alias_ = nullptr;
  UnitTable::UpdateTargets();
  delete unit;
}
