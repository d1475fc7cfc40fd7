#pragma once
// How a text is turned on a vector device: by its direction (0, or 12 a
// quarter turn counter-clockwise, 13 clockwise) and whether the page
// itself is turned a quarter.
enum class TextTurn { kNone, kLeftAxis, kUpsideDown, kRightAxis };

inline TextTurn TextTurnFor(int direction, int rotated) {
  switch (direction) {
    case 12: return rotated ? TextTurn::kUpsideDown : TextTurn::kLeftAxis;
    case 13: return rotated ? TextTurn::kNone : TextTurn::kRightAxis;
    default: return rotated ? TextTurn::kLeftAxis : TextTurn::kNone;
  }
}
