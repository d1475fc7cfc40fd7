#pragma once
// A dialog field's whole number read without a word to the user, for the
// steps and choices that follow what is typed, and read as OK reads it.
class EDialog;

// False when the field holds no number.
bool QuietFieldNumber(EDialog& dialog, int n, int* out);
// A required whole number from low to high; false after the field
// reader's message, or "Ill-Formatted Number" for a fraction, with the
// field selected.
bool ReadWholeNumberField(EDialog& dialog, int n, int low, int high, int* out);
