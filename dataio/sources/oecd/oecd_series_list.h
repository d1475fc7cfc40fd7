#pragma once
// The series of one country's reply, each location, subject and measure
// once, at the highest frequency offered.
#include <cstdint>
#include <vector>

struct JSONMDXRecord {
  std::int32_t location = 0, subject = 0, measure = 0, frequency = 0;  // positions in the dimension lists
  char text[288] = {};                                                // the series text
  std::int32_t observations = -1;                                      // where the reader keeps its observations
};

class JSONMDXHandle {
 public:
  // The first record with these three positions, or -1.
  long Find(std::int32_t location, std::int32_t subject, std::int32_t measure) const;
  // By series text, in byte order.
  void Sort();

  std::vector<JSONMDXRecord>& Records() { return records_; }
  const std::vector<JSONMDXRecord>& Records() const { return records_; }

 private:
  std::vector<JSONMDXRecord> records_;
};
