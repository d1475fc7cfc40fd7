/*
 * Pauses the calling thread for half a second, and refreshes the cursor shape when a windowed
 * application exists.
 */
#include "gui/idle_operations.h"

#include <chrono>
#include <thread>

#include "gui/windowed_application.h"

void IdleSleep() { std::this_thread::sleep_for(std::chrono::milliseconds(500)); }

void RefreshCursorShape() {
  EWindowedApplication* app = EWindowedApplication::Windowed();
  if (app && app->System()) app->System()->RefreshCursorShape();
}
