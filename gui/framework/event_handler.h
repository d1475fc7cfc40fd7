#pragma once
// Joins a window's zone and display: Redraw is what a document's paint
// calls once the zone is ready; tables and lists forward it to their
// zone's Paint. A kind that overrides nothing paints only its background.
#include "gui/framework/display.h"
#include "gui/framework/event_zone.h"

class EEventHandler : public virtual EEventZone, public virtual EDisplay {
 public:
  virtual void Redraw() {}
};
