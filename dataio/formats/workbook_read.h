#pragma once
// What the workbook readers (xls, xlsx) share: worksheets handed to the
// table import cell by cell, organised either way, within a cell range or
// by position; no fields or records of their own.
#include "dataio/table_read.h"

class EWorkbookRead : public ETableRead {
 public:
  int CanOrganizeByColumns() const override { return 1; }
  int CanOrganizeByRows() const override { return 1; }
  int CanReadSeriesOnLines() const override { return 1; }
  int CanReadObservationOnLines() const override { return 0; }
  int CanLimitCellRange() const override { return 1; }
  int CanReadByPosition() const override { return 1; }
  int ReadField() override { return 0; }
  void NextRecord() override {}
};
