/*
 * Answers the requests that need more than a constant when a run has no windows: alerts, file
 * questions and matrix windows.
 */
#include "core/app/batch_requests.h"

#include <cstdio>

#include "core/app/matrix_window.h"

int BatchRequests::Alert(const char* text) {
  std::fprintf(stderr, "%s\n", text ? text : "");
  std::fflush(stderr);
  return 1;
}

int BatchRequests::AskFile(const char*, char* pathBuffer, int pathBufferSize, int, int) {
  if (pathBuffer && pathBufferSize > 0) pathBuffer[0] = '\0';
  return 0;
}

bool BatchRequests::OpenMatrixWindow(const MatrixWindowRequest& request) {
  // A display window has no result; a picking window's target is written here, because no window
  // will close later to do it.
  if (request.pickStyle != matrixwindow::kDisplay && request.arrays)
    request.arrays->StorePicks(PickEntriesClosedAtOnce(request));
  return false;
}
