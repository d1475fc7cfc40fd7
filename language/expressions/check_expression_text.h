#pragma once
// The quiet check of dialog fields and the function wizard: does a text
// compile as an expression of the type? An error's message goes to an
// alert box, without input marker or hints.
int CheckExpressionText(const char* text, int typeId);
