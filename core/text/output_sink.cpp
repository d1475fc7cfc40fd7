/*
 * Supplies the fallback error for sinks that do not override RaiseWriteFailure.
 */
#include "core/text/output_sink.h"

#include "core/messages/errors.h"

void OutputSink::RaiseWriteFailure() { RaiseError(1506); }
