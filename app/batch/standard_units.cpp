/*
 * Walks a local list of units: each is found or created by name, reset, then given its mode and
 * file name, plus a new device where its row has a maker. The table's targets are updated once,
 * after the last unit is set up.
 */
#include "app/batch/standard_units.h"

#include "core/app/start_up_code.h"
#include "graphics/printing/printer_device.h"
#include "app/batch/text_devices.h"
#include "core/io/unit.h"
#include "core/io/unit_table.h"

ZOLT_START_UP_CODE void BuildUnitTable() {
  struct StandardUnit {
    const char* name;
    int mode;
    const char* fileName;
    UNITDEVICE* (*device)();  // none: the unit keeps its own file device
  };
  const StandardUnit units[] = {
      {"PRINTER", 0xC3, "PRINTER", [] { return static_cast<UNITDEVICE*>(new PRINTDEVICE); }},
      {"SCREEN", 0xC3, "SCREEN", [] { return static_cast<UNITDEVICE*>(new ConsoleDevice); }},
      {"KEYBOARD", 0x1C0, "KEYBOARD", [] { return static_cast<UNITDEVICE*>(new KeyboardDevice); }},
      {"OUTPUT", 0x43, "OUTPUT", nullptr},
      {"INPUT", 0x40, "INPUT", nullptr},
      {"PLOT", 0x47, "", nullptr},
  };
  for (const StandardUnit& u : units) {
    UNIT* unit = UnitTable::FindUnit(u.name, UnitTable::kCreate);
    unit->ResetState();
    unit->SetMode(u.mode);
    unit->SetFileName(u.fileName);
    // The device is made new on each call and handed to the unit as a raw pointer; nothing here
    // keeps or deletes it.
    if (u.device) unit->SetDevice(u.device());
  }
  UnitTable::UpdateTargets();
}
