#pragma once
// The byte records of a PIC picture (Lotus 1-2-3 graphs), appended to a
// byte string: numbers big-endian, points in device units of the
// 3200 by 2311 page.
#include <cstdint>
#include <string>

#include "graphics/devices/text_turn.h"
#include "graphics/transforms/map_info.h"

class PicRecords {
 public:
  explicit PicRecords(std::string& out) : out_(out) {}

  void Header();
  void End() { out_ += '\x60'; }
  void MoveTo(DevicePoint p) { Point(0xA0, p); }
  void LineTo(DevicePoint p) { Point(0xA2, p); }
  // Filled (0xD0) or outline (0x30), four corners.
  void Polygon(bool filled, const DevicePoint (&p)[4]);
  void Pen(int n) { Byte(0xB0 | ((n - 1) & 15)); }
  void Font(int value) {
    Byte(0xA7);
    Byte(value);
  }
  // Pen 1, a move to the point, the text with its placement.
  void Text(const std::string& text, int horizontal, int vertical, TextTurn turn, DevicePoint p);
  // The placement byte: the turn and the alignment.
  static int Placement(int horizontal, int vertical, TextTurn turn);

 private:
  void Byte(int b) { out_ += static_cast<char>(b & 0xFF); }
  void Word(std::int32_t v) {
    Byte(v >> 8);
    Byte(v);
  }
  void Point(int code, DevicePoint p) {
    Byte(code);
    Word(p.x);
    Word(p.y);
  }

  std::string& out_;
};
