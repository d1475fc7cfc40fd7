#include "core/text/char_source_unit.h"

#include "core/app/eapplication.h"
#include "core/io/unit.h"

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
    unit->lineStart = 0;
    Echo(c, atLineStart);
    return c;
  }
}
