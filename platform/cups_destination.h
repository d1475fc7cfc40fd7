#pragma once
// The CUPS default destination as the lp tools find it without asking the
// server: LPDEST, then PRINTER, then the Default line of the user's
// ~/.cups/lpoptions, of /etc/cups/lpoptions, then the DefaultPrinter of
// /etc/cups/printers.conf (when readable). Empty when none names one.
#include <string>

namespace platform {

std::string CupsDefaultDestination();
// The destination a Default line ("Default name/instance option=...") or
// a "<DefaultPrinter name>" line of such a file names; empty when none.
std::string DefaultDestinationIn(const std::string& fileText);

}  // namespace platform
