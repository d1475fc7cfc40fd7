/*
 * Keeps distinct terms in order of first appearance, found by a linear scan, so an index stays
 * valid until the table is cleared; the free functions work on one shared static table.
 */
#include "estimation/regressors/term_table.h"

std::int32_t TermTable::Find(const RegressorTerm& term) const {
  for (std::size_t i = 0; i < terms_.size(); ++i)
    if (SameTerm(terms_[i], term)) return static_cast<std::int32_t>(i);
  return -1;
}

std::int32_t TermTable::FindOrAdd(const RegressorTerm& term) {
  const std::int32_t at = Find(term);
  if (at >= 0) return at;
  // Appending may move the storage, so a pointer from Terms() must not be kept across it.
  terms_.push_back(term);
  return Count() - 1;
}

void TermTable::AddAbsent(const RegressorTerm* terms, std::int32_t n) {
  for (std::int32_t i = 0; i < n; ++i) FindOrAdd(terms[i]);
}

TermTable& ProgramTermTable() {
  static TermTable table;
  return table;
}

TermTable& CreateTermTable() {
  TermTable& table = ProgramTermTable();
  // Indexes handed out earlier by FindOrAddTerm no longer apply after this.
  table.Clear();
  return table;
}

std::int32_t FindOrAddTerm(SERIES* series, std::int32_t lag) { return ProgramTermTable().FindOrAdd({series, lag}); }

void AddTermsToTable(const RegressorTerm* terms, std::int32_t n) { ProgramTermTable().AddAbsent(terms, n); }
