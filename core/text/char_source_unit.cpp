#include "core/text/char_source_unit.h"

#include "core/app/eapplication.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"

int UnitSource::ReadRawChar() {
  UNIT* unit = unit_->IoUnit();
  UNITDEVICE* device = unit->Device();
  for (;;) {
    if (unit->endOfFile) return EndOfInput();
    const int atLineStart = unit->lineStart;
    const int c = device->ReadChar(atLineStart ? promptKind_ : 0);
    if (c == '\n') {
      if (EApplication* app = EApplication::Instance()) app->Yield(1);
      ++unit->lineNumber;
      unit->lineStart = 1;
      unit->linePosition = device->Tell();
      Echo(c, atLineStart);
      return c;
    }
    if (c == TEXTINPUT::kEnd || c < 0) {
      unit->endOfFile = 1;
      unit->lineStart = 1;
      if (!atLineStart) {
        Echo('\n', 0);
        return '\n';
      }
      continue;
    }
    const int ch = programText_ ? CheckProgramChar(c) : c;
    if (ch < 0) continue;
    unit->lineStart = 0;
    Echo(ch, atLineStart);
    return ch;
  }
}

int UnitSource::CheckProgramChar(int c) {
  if (!started_) {
    started_ = true;
    UNITDEVICE* device = unit_->IoUnit()->Device();
    const auto giveBack = [&](int ch) {
      if (ch >= 0 && ch != TEXTINPUT::kEnd) UngetChar(ch);
    };
    if (c == 0xEF) {
      const int second = device->ReadChar(0);
      const int third = second == 0xBB ? device->ReadChar(0) : -1;
      if (second == 0xBB && third == 0xBF) return -1;
      giveBack(third);
      giveBack(second);
    } else if (c == 0xFF || c == 0xFE) {
      const int second = device->ReadChar(0);
      if (second == (c == 0xFF ? 0xFE : 0xFF)) {
        // Nothing more of it can be read as statements.
        unit_->IoUnit()->endOfFile = 1;
        RaiseInputError(136, unit_->IoUnit()->FileName());
      }
      giveBack(second);
    }
  }
  // Tab and form feed are blanks of a statement; newlines and carriage
  // returns never come here.
  if (c < 0x20 && c != '\t' && c != '\f') {
    // Once a line: the rest of it is skipped after the error, and a
    // second message would only repeat the first.
    const long line = unit_->IoUnit()->lineNumber;
    if (line == reportedLine_) return ' ';
    reportedLine_ = line;
    RaiseInputError(135, c);
  }
  return c;
}
