/*
 * Supplies the default write error for devices that know no more.
 */
#include "core/io/unit_device.h"

#include "core/messages/errors.h"

void UNITDEVICE::RaiseWriteFailure() { RaiseError(1506); }
