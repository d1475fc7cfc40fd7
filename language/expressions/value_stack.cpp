#include "core/messages/errors.h"
#include "language/expressions/value_cell.h"

ValueCell& ValueStack::Push() {
  // The compiler bounds the operands of one block; nested runs of blocks
  // could still go deeper, so the bound is checked here too.
  if (top_ + 1 >= kCells) RaiseError(1564, kCells);
  ValueCell& cell = cells_[++top_];
  cell.ForgetOwner();
  return cell;
}

ValueStack& TheValueStack() {
  static ValueStack stack;
  return stack;
}
