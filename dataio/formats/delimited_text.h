#pragma once
// Delimited and labelled text: one reader for blank-separated text with
// quoted labels (PRN), comma-separated values (CDF) and tab-separated
// values (TSD), and one writer for each.
#include <cstdint>
#include <memory>
#include <string>

#include "dataio/table_copy.h"
#include "dataio/table_read.h"
#include "dataio/text_data_source.h"

class DataPRN : public ETableRead {
 public:
  // The delimited-text source over the reader's unit and the position of
  // the next cell; line ends read inside quoted fields, which a row
  // number does not count.
  struct CONTENT : TextDataUnitSource, ETempObject {
    std::int32_t row = 0;
    std::int32_t column = 0;
    long lineBreaks = 0;
  };

  // code: the format the file was named as (PRN, CDF or TSD; 2 reads as
  // PRN). Comma- and tab-separated files whose first line holds their
  // separator outside quotes are split at that character alone, where only
  // a double quote quotes a field. A field in double quotes may run over
  // lines; one that the file ends in, or that goes on after its closing
  // quote, stops the read (2080, 2081) rather than shift the rows after
  // it. An apostrophe or a caret that quotes separators into a field is
  // told (2070). A UTF-16 file is refused (2082).
  explicit DataPRN(int code);

  // The keyword of the format the file was named as.
  const char* FormatKeyword() const override;
  const char* FormatDescription() const override { return "Labeled, Delimited Text"; }
  int CanReadSeriesOnLines() const override { return 0; }
  int CanReadObservationOnLines() const override { return 0; }
  int CanLimitCellRange() const override { return 1; }
  int CanReadByPosition() const override { return 1; }

  // Refuses a file that does not look like text (0).
  int Open() override;
  int NextCell(int& kind, int& row, int& column) override;
  int ReadField() override;
  void NextRecord() override {}
  void Rewind() override {}
  void Close() override {}
  // Reads the whole file in large blocks and splits their lines on
  // several threads; the cells equal those NextCell gives.
  void LoadCells() override;

  const FieldSplitting& Splitting() const { return splitting_; }

  // READ takes a tab-separated file's fields at its tabs alone, as WRITE
  // wrote them: a text with blanks is one item, also on a line without a
  // tab.
  int RestartItems() override;

 protected:
  // Bytes read at a time, and the least a thread is given to split.
  std::size_t blockBytes_ = 8u << 20;
  std::size_t threadBytes_ = 1u << 20;
  // Rows of the cell table's blocks; 0 sizes them by the table's width.
  int tableBlockRows_ = 0;
  // Columns from which the blocks of a table after its first are parsed
  // straight into the table's rows: narrower rows are handed over from
  // the pieces in long runs, which costs less.
  int straightColumns_ = 64;

 private:
  // The splitting the file's first line calls for.
  FieldSplitting ChooseSplitting();
  // Error 3422 when the text's first line is split by semicolons and by
  // no comma or tab (as files with decimal commas are): no field of such
  // a file reads as what it holds.
  void RefuseSemicolonFields();
  // Warning 2070, once a read, for the first field whose apostrophe or
  // caret (which quote a field of blank-separated text to the same
  // character on its line) took in what followed a separator.
  void WarnQuoteTookFields(long line, char quote);

  int code_;
  FieldSplitting splitting_;
  bool readingItems_ = false;
  std::unique_ptr<CONTENT> content_ = std::make_unique<CONTENT>();
  bool quoteTookTold_ = false;
};

// The three text writers share the line being built and the trimming of
// labels; they differ in separators, quoting and number formats.
class DelimitedTextCopy : public ETableCopy {
 public:
  void BeginRow(std::int32_t row) override;
  void EndRow(std::int32_t row) override;
  void WriteRealFormatted(std::int32_t row, std::int32_t column, double value, const char* text,
                          std::int32_t alignment) override;

 protected:
  // The text of a label as written: at most 255 bytes (cut before a
  // character), trailing blanks, tabs, 0xA0 and 0xFE dropped, in UTF-8
  // (a byte of no UTF-8 character read as Windows-1252).
  static std::string Trimmed(const char* text);
  // The trimmed label between double quotes, each double quote in it
  // doubled, so that a reader takes it back whole as one field.
  static std::string Quoted(const char* text);
  // The value by a printf number format; the default "%lf" when the format
  // is not one conversion of a double.
  static std::string Number(const std::string& format, double value);
  // Writes a real or its display text (trimmed).
  virtual void WriteNumberText(std::int32_t column, const std::string& text) = 0;

  std::string line_;
};

class CopyPRN : public DelimitedTextCopy {
 public:
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteNA(std::int32_t row, std::int32_t column) override;

 protected:
  void WriteNumberText(std::int32_t column, const std::string& text) override;
};

class CopyCSV : public DelimitedTextCopy {
 public:
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;
  void WriteNA(std::int32_t row, std::int32_t column) override;

 protected:
  void WriteNumberText(std::int32_t column, const std::string& text) override;
  void Separate(std::int32_t column) {
    if (column != 0) line_ += ',';
  }
};

class CopyTDF : public DelimitedTextCopy {
 public:
  void WriteLabel(std::int32_t row, std::int32_t column, const char* text) override;
  void WriteReal(std::int32_t row, std::int32_t column, double value, const char* format) override;
  void WriteInteger(std::int32_t row, std::int32_t column, std::int32_t value) override;

 protected:
  void WriteNumberText(std::int32_t column, const std::string& text) override;
  void Separate(std::int32_t column) {
    if (column != 0) line_ += '\t';
  }
};
