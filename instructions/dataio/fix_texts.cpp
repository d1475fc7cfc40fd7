// The texts of a FIX array of STRING or LABEL elements: free-format items
// (quoted when they hold blanks) from the lines after the statement.
#include "core/app/start_up_code.h"
#include "core/messages/errors.h"
#include "dataio/formats/free_format.h"
#include "dataio/table_read.h"
#include "instructions/dataio/dataio_instructions.h"
#include "instructions/dataio/general_input.h"
#include "instructions/fields/input_lines.h"
#include "language/statements/fix_text_reader.h"
#include "language/values/matrix_value.h"

namespace {

void ReadFixTexts(MATRIX& array) {
  DataFree reader;
  reader.topRow = reader.leftColumn = 0;
  reader.bottomRow = reader.rightColumn = kLastRowOrColumn;
  InstructionInputText input;
  reader.ReadItemsFrom(&input);
  if (GeneralInput(reader, GeneralInput::kFreeText, "FIX").ReadArrayValues(array) != kItemRead)
    RaiseInputError(120, "a text");
}

}  // namespace

ZOLT_START_UP_CODE void InstallFixTextReader() { SetFixTextReader(ReadFixTexts); }
