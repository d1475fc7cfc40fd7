/*
 * Appends drawing requests as byte records to a string owned by the caller. Nothing is reordered
 * or checked here, so the order of calls is the order of bytes: the header has to come first and
 * the end record last.
 */
#include "graphics/devices/pic_records.h"

void PicRecords::Header() {
  static const unsigned char kHeader[17] = {0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x08, 0x00, 0x44,
                                            0x00, 0x00, 0x00, 0x00, 0x0C, 0x7F, 0x09, 0x06};
  out_.append(reinterpret_cast<const char*>(kHeader), sizeof kHeader);
}

void PicRecords::Polygon(bool filled, const DevicePoint (&p)[4]) {
  Byte(filled ? 0xD0 : 0x30);
  Byte(3);
  for (const DevicePoint& q : p) Word(q.x), Word(q.y);
}

int PicRecords::Placement(int horizontal, int vertical, TextTurn turn) {
  int direction = 0;
  switch (turn) {
    case TextTurn::kNone: direction = 0; break;
    case TextTurn::kLeftAxis: direction = 16; break;
    case TextTurn::kUpsideDown: direction = 32; break;
    case TextTurn::kRightAxis: direction = 48; break;
  }
  // Rows: centre, right, left; columns: vertical centre, top, bottom.
  static const int kAlignment[3][3] = {{0, 2, 4}, {3, 6, 8}, {1, 5, 7}};
  // Values outside 1 to 3 use the last row or column. Horizontal 2, vertical 1 on the left axis
  // reads row 1, column 0: 16 + 3 = 19.
  const int row = horizontal >= 1 && horizontal <= 3 ? horizontal - 1 : 2;
  const int column = vertical >= 1 && vertical <= 3 ? vertical - 1 : 2;
  return direction + kAlignment[row][column];
}

void PicRecords::Text(const std::string& text, int horizontal, int vertical, TextTurn turn, DevicePoint p) {
  Pen(1);
  MoveTo(p);
  Byte(0xA8);
  Byte(Placement(horizontal, vertical, turn));
  // The text ends at its first NUL in any case.
  out_.append(text.c_str());
  Byte(0);
}
