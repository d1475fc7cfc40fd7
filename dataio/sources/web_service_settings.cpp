/*
 * Keeps one shared settings object, built on first call, changeable through the reference.
 */
#include "dataio/sources/web_service_settings.h"
#include "core/app/start_up_code.h"

ZOLT_START_UP_CODE WebServiceSettings& CurrentWebServiceSettings() {
  static WebServiceSettings settings;
  return settings;
}
