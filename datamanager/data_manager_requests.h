#pragma once
// The window requests of the data-file manager: the framework's boxes and
// file dialog with the requests of the kinds of window it shows (data
// files, reports, graphs, the progress box); the others take the batch
// path.
#include "gui/data_file/data_file_window_requests.h"
#include "gui/framework/frame_requests.h"
#include "gui/graph/graph_window_requests.h"
#include "gui/progress/progress_requests.h"
#include "gui/report/report_window_requests.h"

using DataManagerRequests =
    ReportWindowRequests<DataFileWindowRequests<GraphWindowRequests<ProgressRequests<FrameRequests>>>>;
