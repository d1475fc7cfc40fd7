/*
 * Checks the units that BuildUnitTable makes for a run without a display: their order, names,
 * modes and devices, and what the keyboard and printer devices answer. The units are in a
 * process-wide table, which the test empties again at its end.
 */
#include "app/batch/standard_units.h"

#include <gtest/gtest.h>

#include <string>

#include "app/batch/text_devices.h"
#include "core/io/unit.h"
#include "core/io/unit_table.h"

namespace {

TEST(StandardUnits, SixUnitsNewestFirstWithTheirModesAndDevices) {
  BuildUnitTable();
  struct Case {
    const char* name;
    int mode;
    const char* fileName;
    int deviceType;
  };
  const Case cases[] = {
      {"PLOT", 0x47, "", UNITDEVICE::kFile},          {"INPUT", 0x40, "INPUT", UNITDEVICE::kFile},
      {"OUTPUT", 0x43, "OUTPUT", UNITDEVICE::kFile},  {"KEYBOARD", 0x1C0, "KEYBOARD", UNITDEVICE::kOther},
      {"SCREEN", 0xC3, "SCREEN", UNITDEVICE::kOther}, {"PRINTER", 0xC3, "PRINTER", UNITDEVICE::kOther},
  };
  UNIT* unit = UnitTable::First();
  for (const Case& c : cases) {
    ASSERT_NE(unit, nullptr) << c.name;
    // Room for a name of 16 characters and its closing zero.
    char name[17];
    unit->GetName(name);
    EXPECT_STREQ(name, c.name);
    EXPECT_EQ(unit->Mode(), c.mode) << c.name;
    EXPECT_EQ(unit->FileName(), c.fileName) << c.name;
    EXPECT_EQ(unit->Device()->DeviceType(), c.deviceType) << c.name;
    unit = unit->Next();
  }
  // The walk must end here, so a seventh unit would fail the test as well.
  EXPECT_EQ(unit, nullptr);

  // Without a display nothing is typed and nothing can be printed.
  EXPECT_EQ(UnitTable::FindUnit("KEYBOARD", UnitTable::kMustExist)->Device()->ReadChar(1), -1);
  UNITDEVICE* printer = UnitTable::FindUnit("PRINTER", UnitTable::kMustExist)->Device();
  EXPECT_EQ(printer->Put(TEXTOUTPUT::kLine, "text\n"), 0);
  EXPECT_EQ(printer->Put(TEXTOUTPUT::kPageBreak, ""), 1);

  // The loop asks for the first unit again after each deletion, since a deleted unit cannot be
  // asked for its successor.
  for (UNIT* u = UnitTable::First(); u; u = UnitTable::First()) DeleteUnit(u);
}

}  // namespace
