/*
 * Routes a menu command to the current text window or to a newly made one. DoProgramWindowCommand
 * first checks whether the id is a line command and, if so, passes it to EditorLineCommand when
 * there is a window to act on. The remaining ids create a scratch window or a second view of the
 * current document. The result tells the caller only whether the id belongs here, not whether
 * anything changed.
 */
#include "app/editor_commands.h"

#include "app/program_text_document.h"
#include "app/settings.h"
#include "app/zolt_application.h"
#include "app/zolt_scratch_document.h"
#include "gui/command_ids.h"
#include "gui/text/line_commands.h"

namespace {

// The commands on the current text window's lines and marker; false when
// the id is none of them.
bool EditorLineCommand(ETextDocument& window, int id) {
  // Read anew for each command, so a changed indent applies from the next one.
  const int indenting = Settings().indent;
  switch (id) {
    case command::kSelectToTop:
      window.SelectToTop();
      return true;
    case command::kSelectToMarker:
      window.SelectToMarker();
      return true;
    case command::kSetMarker:
      window.SetMarker();
      return true;
    case command::kGotoMarker:
      window.GotoMarker();
      return true;
    case command::kToLowerCase:
      ConvertToLowerCase(window);
      return true;
    case command::kFormatComments:
      FormatComments(window, Settings().commentWidth);
      return true;
    case command::kCommentOutLines:
      CommentOutLines(window);
      return true;
    case command::kUncommentLines:
      UncommentLines(window);
      return true;
    case command::kIndentLines:
      IndentLines(window, indenting);
      return true;
    case command::kUnindentLines:
      UnindentLines(window, indenting);
      return true;
    case command::kPrettify:
      PrettifyLines(window, indenting);
      return true;
    default:
      return false;
  }
}

// The test relies on the numeric order of the ids. An id added inside either range is claimed
// here, and without a case in EditorLineCommand it does nothing yet still returns 1.
bool IsEditorLineCommand(int id) {
  return (id >= command::kSelectToTop && id <= command::kGotoMarker) ||
         (id >= command::kToLowerCase && id <= command::kPrettify);
}

}  // namespace

int DoProgramWindowCommand(ZOLTAppl& application, int id) {
  ProgramTextDocument* current = application.Roles().CurrentTextWindow();
  if (IsEditorLineCommand(id)) {
    if (current) EditorLineCommand(*current, id);
    return 1;
  }
  switch (id) {
    case command::kCreateScratchWindow: {
      // The new window is not deleted here, and the pointer is not kept after Activate.
      auto* window = new ZOLTScratchDocument(application);
      window->InitNew();
      window->Activate();
      return 1;
    }
    case command::kCreateNewView: {
      // With no window to copy the command still counts as handled.
      if (!current) return 1;
      auto* window = new ZOLTTextDocument(application);
      // The view takes on the current window's document before it is activated, so it does not
      // come up without one.
      window->ShareDocumentOf(*current);
      window->Activate();
      return 1;
    }
    default:
      return 0;
  }
}
