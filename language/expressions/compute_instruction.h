#pragma once
// COM..: the assignment instruction. Compiles the rest of the statement
// as an expression of any type; evaluation is not part of this build yet.
void ExecuteCOMPUTE();
