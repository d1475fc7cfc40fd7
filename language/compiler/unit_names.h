#pragma once
// Binding a PROCEDURE or FUNCTION being compiled to its global name.

class CompilerStatus;
class ProcedureUnit;

// Names the unit (data words 1 to 4) and binds it to its global symbol:
// a global of the same code keeps its symbol and unit, which is withdrawn
// until the new one is complete; a deleted name, and for a PROCEDURE a
// name being loaded from its file, is redefined; any other binding is
// error 101. Returns the unit.
ProcedureUnit* RegisterUnitName(CompilerStatus& status, const char* name, int code, int typeId);
