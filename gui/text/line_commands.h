#pragma once
// The Edit menu's line commands on a text window, each one undo step of
// it. The first six work on whole lines: with a selection, from the start
// of its first line to the end of its last (a selection ending at column 0
// leaves that line out); without one, the caret's line. Prettify works on
// the selection only. Comment lines start with a star; blocks open with DO
// or DOFOR and close with END.
class ETextDocument;

// Undo step names.
inline constexpr const char* kConvertCaseStep = "Convert Case";
inline constexpr const char* kFormatCommentsStep = "Format Comments";
inline constexpr const char* kCommentLinesStep = "Comment Lines";
inline constexpr const char* kUncommentLinesStep = "Uncomment Lines";
inline constexpr const char* kIndentLinesStep = "Indent Lines";
inline constexpr const char* kUnindentLinesStep = "Unindent Lines";
inline constexpr const char* kPrettifyStep = "Prettify";

// A to Z lowered, trailing blanks dropped; the caret stays where the
// replacements put it.
void ConvertToLowerCase(ETextDocument& window);
// The comment lines reflowed to commentLength (the "Comment Length"
// preference); the caret after them.
void FormatComments(ETextDocument& window, int commentLength);
// A star before every line, or the first star of every line off; the caret
// after the lines.
void CommentOutLines(ETextDocument& window);
void UncommentLines(ETextDocument& window);
// One step of indenting (the "Indenting" preference) in or out; the lines
// stay selected so that they can be shifted again.
void IndentLines(ETextDocument& window, int indenting);
void UnindentLines(ETextDocument& window, int indenting);
// The lines inside the selection's blocks re-indented by nesting.
void PrettifyLines(ETextDocument& window, int indenting);
