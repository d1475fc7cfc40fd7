#pragma once
// The regressors of a regression form: series with lists of lags, one
// item per series, written X{1 to 4} and read back from that text; and
// the lag lists of the form "1 TO 4 12".
#include <cstdint>
#include <string>
#include <vector>

#include "gui/framework/elist.h"

class SERIES;
class StringArray;

// Parses blank-separated integers and "m TO n" triples (TO as
// kNumberListTo); 0 after a message, with the offset of the faulty token.
int ParseLagList(const char* text, std::vector<std::int32_t>& lags, int* errorPosition);

class RegressItemList : public EList {
 public:
  struct Record {
    SERIES* series;
    std::int32_t lag;
    int item;  // -1: removed
  };

  // The regressors of the text replace the list's; 0 after a message.
  int ParseText(const char* text, int* errorPosition);
  void AddLag(SERIES* series, std::int32_t lag);
  // The lag list with its TO ranges expanded, each lag added.
  void AddLagList(SERIES* series, const std::vector<std::int32_t>& lags);
  // Consecutive pairs of one series form one item.
  void SetFromPairs(const std::vector<std::pair<SERIES*, std::int32_t>>& pairs);
  void RemoveItems(int all);
  std::string FormatItemText(int item) const;
  void AppendTextsTo(StringArray& texts) const;
  void Clear();
  const std::vector<Record>& Records() const { return records_; }

 private:
  // Item numbers made dense (0 to k-1, order kept) and the items listed.
  void Renumber();
  std::vector<Record> records_;
  std::vector<std::int32_t> scratchLags_;
};
