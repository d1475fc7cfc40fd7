#pragma once
// The Excel writer: one worksheet as a BIFF3 file. The prologue (formats,
// cell formats, dimensions) is written first and again, with the final
// dimensions, once the cells are written.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/memory/eobject.h"
#include "dataio/table_copy.h"

class CopyXLS : public ETableCopy {
 public:
  // What the prologue needs when it is written again at the end.
  struct CONTENT : ETempObject {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    long start = -1;  // the device position of the file's first byte
    bool warned = false;
    bool toldUnheld = false;  // text the code page cannot hold was told
  };

  // Rows past 65,535 or columns past 255 draw warning 1848 and are left
  // out: a BIFF3 sheet's 16-bit dimensions cannot count them.
  void BeginFile(std::int32_t rows, std::int32_t columns) override;
  bool HoldsTable(std::int32_t rows, std::int32_t columns) const override;
  void EndRow(std::int32_t) override {}
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  // NA becomes the error cell #N/A.
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteEmpty(std::int32_t, std::int32_t) override {}
  void WriteNA(std::int32_t row, std::int32_t column) override;
  // Dates of daily and weekly calendars as date numbers; others as labels.
  void WriteDate(std::int32_t row, std::int32_t column, const char* date) override;
  void EndFile() override;

 private:
  // False for a cell outside the sheet, which is left out; otherwise the
  // dimensions grow to hold it.
  bool Admit(std::int32_t row, std::int32_t column);
  void WriteNumber(std::int32_t row, std::int32_t column, double value, std::uint16_t xf);
  void Put(const std::vector<unsigned char>& bytes);
  // Hands the bytes held to the device; error 1811 when it refuses them.
  void Send();

  std::unique_ptr<CONTENT> content_ = std::make_unique<CONTENT>();
  std::vector<unsigned char> pending_;
};
