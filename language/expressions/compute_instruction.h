#pragma once
// COM..: the assignment instruction. Compiles the rest of the statement
// as an expression of any type and evaluates it.
void ExecuteCOMPUTE();
