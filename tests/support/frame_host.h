#pragma once
// The workbench as its windows see it, for tests and drivers: a frame on
// a window system whose GUI thread the maker's becomes, and a document
// manager; no toolbar, status line or menus.
#include <string>

#include "gui/framework/document_manager.h"
#include "gui/framework/document_window_proc.h"
#include "gui/framework/window_host.h"
#include "platform/gui_calls.h"

namespace testsupport {

class FrameHost : public WindowHost {
 public:
  FrameHost(platform::WindowSystem& system, const std::string& title) : system_(system) {
    platform::GuiCalls::Instance().Attach(&system_);
    frame_ = system_.CreateFrame(title, &frameEvents_);
  }
  ~FrameHost() override {
    documents_.CloseDocuments(nullptr, 0);
    system_.Dispatch(false);
    platform::GuiCalls::Instance().Attach(nullptr);
  }
  platform::WindowSystem* System() const override { return &system_; }
  platform::WindowId OwnerFrame() const override { return frame_; }
  platform::WindowHandler* DocumentFrameHandler() override { return &documentFrames_; }
  EDocumentManager& Documents() override { return documents_; }
  DocumentToolbar* Toolbar() override { return nullptr; }
  void SetStatusText(const std::string&) override {}
  void UpdateMenuStates() override {}
  int CanUpdateMenus() override { return 1; }
  void SetDocumentMenuState(int) override {}
  void RefreshAfterCommand() override {}
  bool IsBusy() const override { return false; }

 private:
  class Ignore : public platform::WindowHandler {
    long Handle(platform::WindowId, const platform::WindowEvent&) override { return 0; }
  } frameEvents_;
  platform::WindowSystem& system_;
  platform::WindowId frame_ = platform::kNoWindow;
  EDocumentManager documents_{*this};
  ::DocumentFrameHandler documentFrames_{documents_};
};

}  // namespace testsupport
