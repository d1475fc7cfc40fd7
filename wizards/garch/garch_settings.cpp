/*
 * The static is built on the first call; later calls share it.
 */
#include "wizards/garch/garch_settings.h"

GarchSettings& SavedGarchSettings() {
  static GarchSettings settings;
  return settings;
}
