#pragma once
// Waiting in tests on the Qt back end: Qt's events and the window system's
// own queue processed in turn until a condition holds.
#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <functional>

#include "platform/window_system.h"

// Processes both until done() holds or `milliseconds` passed; whether it
// held.
inline bool QtPollUntil(platform::WindowSystem& system, const std::function<bool()>& done,
                        int milliseconds = 10000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    system.Dispatch(false);
    QThread::msleep(2);
  }
  return true;
}
