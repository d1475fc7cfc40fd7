#pragma once
// The window requests of the workbench, which shows every kind of window:
// the framework's boxes and file dialog with each kind's requests stacked
// on them. The requests whose windows are the program's own (query box,
// pick list, MENU choice, unit windows) come with ProgramWindowRequests;
// keyboard input takes the batch path.
#include "gui/data_file/data_file_window_requests.h"
#include "gui/framework/frame_requests.h"
#include "gui/graph/graph_window_requests.h"
#include "gui/matrix/matrix_window_requests.h"
#include "gui/progress/progress_requests.h"
#include "gui/report/report_window_requests.h"
#include "gui/series_list/series_requests.h"
#include "gui/text/text_window_requests.h"
#include "gui/variables/variables_requests.h"

using WorkbenchKindRequests =
    ReportWindowRequests<TextWindowRequests<DataFileWindowRequests<GraphWindowRequests<
        MatrixWindowRequests<ProgressRequests<VariablesRequests<SeriesRequests<FrameRequests>>>>>>>>;

class WindowedRequests : public WorkbenchKindRequests {
 public:
  using WorkbenchKindRequests::WorkbenchKindRequests;
};
