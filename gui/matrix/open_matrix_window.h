#pragma once
// Making the matrix window a request asks for, for the window requests
// and the windows that open matrix windows.
#include "core/app/matrix_window.h"

class MatrixSpread;
class WindowHost;

// The window of the request, made, filled and activated; null without a
// window system.
MatrixSpread* OpenMatrixWindow(WindowHost& host, const MatrixWindowRequest& request);
