#pragma once
// A dialog field's whole number read without a word to the user, for the
// steps and choices that follow what is typed.
class EDialog;

// False when the field holds no number.
bool QuietFieldNumber(EDialog& dialog, int n, int* out);
