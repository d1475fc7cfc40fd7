#pragma once
// EDI: series-editing windows on the series of the file open for editing,
// through the windows the workbench installed (dataio/dedit_edit_windows.h);
// a run without them checks the file and the names and opens nothing.
struct InstructionDeclaration;

extern const InstructionDeclaration kEditDeclaration;
void ExecuteEDIT();
