#include "dataio/sources/web_service_settings.h"

WebServiceSettings& CurrentWebServiceSettings() {
  static WebServiceSettings settings;
  return settings;
}
