#pragma once
// zoltdatav9 on a window system (the recording one or Qt offscreen),
// started as the program starts it (the PRINTER unit, messages as alerts,
// the frame and its windowed requests) and shut down again.
#include <memory>

#include "core/app/window_requests.h"
#include "core/messages/message_file.h"
#include "core/messages/message_mode.h"
#include "datamanager/data_manager_startup.h"
#include "datamanager/zolt_data_appl.h"
#include "datamanager/data_manager_requests.h"
#include "language/interpreter/run_state.h"
#include "tests/support/oracle.h"

class DataManagerSession {
 public:
  DataManagerSession() = default;
  DataManagerSession(const DataManagerSession&) = delete;
  DataManagerSession& operator=(const DataManagerSession&) = delete;
  ~DataManagerSession() { Stop(); }

  // False when the messages or the frame could not be had.
  bool Start(platform::WindowSystem* system) {
    RunState().stopFlag.store(false);
    PrepareDataManager();
    if (!OpenMessageFileAt(testsupport::SourceDir() + "/runtime/zolterrs.msg")) return false;
    app_ = std::make_unique<ZOLTDataAppl>();
    if (!SetUpDataManagerWindow(*app_, system)) return false;
    requests_ = std::make_unique<DataManagerRequests>(*app_);
    InstallWindowRequests(requests_.get());
    return true;
  }
  // Windows left open are closed without being saved.
  void Stop() {
    if (app_) {
      app_->Documents().CloseDocuments(nullptr, 0);
      app_->ReleaseWindowSystem();
    }
    InstallWindowRequests(nullptr);
    requests_.reset();
    app_.reset();
    SetMessageHook(DefaultMessageHook);
    SetMessageMode(kMessageNormal);
    RunState().stopFlag.store(false);
  }
  ZOLTDataAppl& App() { return *app_; }

 private:
  std::unique_ptr<ZOLTDataAppl> app_;
  std::unique_ptr<DataManagerRequests> requests_;
};
