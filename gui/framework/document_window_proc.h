#pragma once
// The window procedure of document frames: finds the document of the
// window and turns the layer's events into its operations and those of its
// event zone. Events for a window without a document (while it is made or
// after its object went) get the default answer, 0.
#include "platform/window_system.h"

class EDocumentManager;

long DocumentWindowProc(EDocumentManager& documents, platform::WindowId window, const platform::WindowEvent& event);

// The handler the layer calls for every document frame of one manager's
// documents.
class DocumentFrameHandler : public platform::WindowHandler {
 public:
  explicit DocumentFrameHandler(EDocumentManager& documents) : documents_(documents) {}
  long Handle(platform::WindowId window, const platform::WindowEvent& event) override;

 private:
  EDocumentManager& documents_;
};

// The timer that repeats a held mouse button, and its period.
constexpr int kMouseRepeatTimer = 1;
constexpr int kMouseRepeatMilliseconds = 100;
// Moves within this many pixels of the last handled position are dropped.
constexpr int kMouseMoveSlop = 2;
