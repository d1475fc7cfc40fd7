/*
 * Serves idle time by blocking the calling thread or by asking for a fresh cursor.
 */
#include "gui/framework/idle_operations.h"

#include <chrono>
#include <thread>


void IdleSleep() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

void RefreshCursorShape(WindowHost& host) {
  if (platform::WindowSystem* system = host.System()) system->RefreshCursorShape();
}
