#pragma once
// SCR..: numbered scratch series over a range of entries.

// Handler of SCR.. (parameters number, start, end, variable; option MATRIX).
void ExecuteSCR();
