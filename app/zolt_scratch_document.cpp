/*
 * Constructs the self-contained kind of text window.
 */
#include "app/zolt_scratch_document.h"

#include "app/zolt_application.h"

// EWindow and EDocument are virtual bases, so the most derived class must initialize them itself.
ZOLTScratchDocument::ZOLTScratchDocument(ZOLTAppl& application)
    : EWindow(application), EDocument(application), ZOLTTextDocument(application, 1) {}
