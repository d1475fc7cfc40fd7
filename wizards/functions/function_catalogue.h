#pragma once
// The lookup's catalogue of the built-in functions: their names in table
// order and an index of them sorted by name (one leading per cent sign
// skipped, so %IF sorts as IF). Rebuilt each time the lookup opens.
#include <cstdint>
#include <string>
#include <vector>

struct FunctionIndexRecord {
  std::int32_t function;      // row of kBuiltinFunctions
  std::int32_t namePosition;  // of its name in the name store
  std::int32_t signature;     // type id of its FUNCTION type
};

class FunctionCatalogue {
 public:
  // The names and the sorted index afresh from the built-in table.
  void Build();
  int Count() const { return static_cast<int>(index_.size()); }
  const FunctionIndexRecord& Record(int k) const { return index_[static_cast<std::size_t>(k)]; }
  const char* Name(int k) const { return names_.data() + Record(k).namePosition; }
  // The positions (in index order) of the functions in a category mask
  // (0: every function).
  std::vector<int> InCategory(std::int32_t mask) const;

 private:
  std::string names_;  // the names, each ended by a NUL
  std::vector<FunctionIndexRecord> index_;
};

// The program's catalogue, kept from one opening of the lookup to the next.
FunctionCatalogue& TheFunctionCatalogue();

// Byte order of two function names after one leading per cent sign each.
int CompareFunctionNames(const char* a, const char* b);
