#pragma once
// FIX arrays of STRING or LABEL elements take their texts from the lines
// after the statement through the data reader of the free format, which
// lives above the language; the data instructions install it.
class MATRIX;

// Fills every element of the dimensioned array, leaving the input at the
// end of the last line read; a numbered error when the texts run out.
using FixTextReader = void (*)(MATRIX& array);
void SetFixTextReader(FixTextReader reader);
