#pragma once
// Forms of the reference types (kind 16) that parameter fields take: how
// the field's text is read.
enum FieldForm : int {
  kFormByAddress = 1,  // a variable the instruction writes
  kFormFormula = 4,
  kFormOptionList = 5,
  kFormLabelText = 6,
  kFormSecondFormula = 7,
  kFormListWithModifiers = 13,
  kFormCalendar = 14,
  kFormEqualsSign = 15,
  kFormRange = 16,
  kFormPairs = 17,
  kFormList = 18,
  kFormRestOfStatement = 19,
};
