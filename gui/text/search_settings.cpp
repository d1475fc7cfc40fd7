/*
 * Builds one settings object on the first call; callers change it through the reference.
 */
#include "gui/text/search_settings.h"

SearchSettings& SharedSearchSettings() {
  static SearchSettings settings;
  return settings;
}
