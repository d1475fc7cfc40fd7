#pragma once
// A test's end closes every window as Exit does: the series editors it
// left with edits (values changed, or a value still being typed) ask
// whether to save, and each is answered No, dropping the edits.
#include "gui/framework/document_manager.h"
#include "gui/series_edit/ts_edit_document.h"
#include "platform/recording_window_system.h"

inline void AnswerNoForUnsavedSeriesEdits(platform::RecordingWindowSystem& system, EDocumentManager& documents) {
  for (EDocument* d = documents.FirstDocument(); d; d = d->NextDocument()) {
    auto* editor = dynamic_cast<TSEditDocument*>(d);
    if (!editor) continue;
    const bool typing = editor->EditOpen() && editor->Editor() && editor->Editor()->IsModified();
    if (editor->IsModified() || typing) system.ScriptAnswer(platform::BoxAnswer::kNo);
  }
}
