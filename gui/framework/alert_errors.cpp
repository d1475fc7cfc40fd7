/*
 * Runs the work in alert-box message mode, restores the mode afterwards and turns an
 * InterruptException into false.
 */
#include "gui/framework/alert_errors.h"

#include "core/messages/errors.h"
#include "core/messages/message_mode.h"

bool RunShowingErrors(const std::function<void()>& work) {
  MessageModeSaver saver;
  saver.UseAlertBox();
  bool ran = true;
  try {
    work();
  } catch (const InterruptException&) {
    ran = false;
  }
  saver.Restore();
  return ran;
}
