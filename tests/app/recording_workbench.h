#pragma once
// The workbench's frame on a recording window system with the windowed
// requests installed, as the tests of its windows open it, and its closing
// with every window closed unasked.
#include <gtest/gtest.h>

#include <memory>

#include "app/zolt_application.h"
#include "core/app/window_requests.h"
#include "gui/framework/document_manager.h"
#include "app/windowed_requests.h"
#include "platform/recording_window_system.h"

inline void OpenRecordingWorkbench(platform::RecordingWindowSystem& system, std::unique_ptr<ZOLTAppl>& app,
                                   std::unique_ptr<WindowedRequests>& requests) {
  app = std::make_unique<ZOLTAppl>();
  ASSERT_TRUE(app->SetUpMainWindow(&system, {}));
  requests = std::make_unique<WindowedRequests>(*app);
  InstallWindowRequests(requests.get());
}

inline void CloseRecordingWorkbench(std::unique_ptr<ZOLTAppl>& app, std::unique_ptr<WindowedRequests>& requests) {
  for (EDocument* d = app->Documents().FirstDocument(); d; d = d->NextDocument()) d->SetTextFlag(0);
  app->Documents().CloseDocuments(nullptr, 0);
  InstallWindowRequests(nullptr);
  app->ReleaseWindowSystem();
  requests.reset();
  app.reset();
}
