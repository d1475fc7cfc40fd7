#pragma once
// The in-line matrices ||a,b|c,d|| of expressions are objects of the
// MATRIX values; their module installs how one is made.

// A permanent RECTANGULAR matrix of the element type with the given
// dimensions, named "||...||".
using InlineMatrixMaker = void* (*)(int rows, int columns, int elementType);

void SetInlineMatrixMaker(InlineMatrixMaker maker);
// Makes the matrix; a program bug (it stops) while no maker is installed.
void* MakeInlineMatrix(int rows, int columns, int elementType);
