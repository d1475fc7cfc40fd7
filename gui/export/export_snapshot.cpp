#include "gui/export/export_snapshot.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

// Room for the texts of a cell of a table, most of them short numbers: a
// reservation only, no memory is touched for it.
constexpr std::size_t kTextRoomPerCell = 16;

using InfoKey = std::array<int, 5>;

InfoKey KeyOf(const ExportCellInfo& info) {
  return {info.width, info.alignment, info.decimals, info.style, info.spanEnd};
}

}  // namespace

// The kept table read from its first row, with the layout it was taken with.
class ExportSnapshot::KeptReader : public ExportTableReader {
 public:
  KeptReader(const ExportSnapshot* snapshot, const ExportTableReader& layout) : snapshot_(snapshot) {
    headerRow_ = layout.HeaderRow();
    rows_ = layout.AnnouncedRows();
    columns_ = layout.AnnouncedColumns();
    modelColumns_ = layout.ModelColumns();
    headings_ = layout.Headings();
    headingInfo_ = layout.HeadingInfo();
  }

  bool NextRow(std::vector<ExportCell>& cells) override {
    if (!snapshot_ || row_ >= snapshot_->rows_) return false;
    const ExportSnapshot& s = *snapshot_;
    cells.resize(s.columns_);
    for (std::size_t k = 0; k < s.columns_; ++k) {
      const std::size_t i = row_ * s.columns_ + k;
      ExportCell& cell = cells[k];
      const std::size_t from = i == 0 ? 0 : s.textEnds_[i - 1];
      cell.text.assign(s.texts_, from, s.textEnds_[i] - from);
      cell.value = s.values_[i];
      cell.kind = s.kinds_[i];
      cell.info = s.infos_[s.infoOf_[i]];
    }
    ++row_;
    return true;
  }

 private:
  // None: the layout alone, without rows.
  const ExportSnapshot* snapshot_;
  std::size_t row_ = 0;
};

ExportSnapshot::ExportSnapshot(ExportTableReader& table)
    : layout_(std::make_unique<KeptReader>(nullptr, table)), columns_(table.ModelColumns().size()) {
  // Room for every announced cell at once: growing would copy them all
  // again on the way.
  const std::size_t cells = columns_ * static_cast<std::size_t>(std::max(table.AnnouncedRows(), 0));
  kinds_.reserve(cells);
  values_.reserve(cells);
  texts_.reserve(cells * kTextRoomPerCell);
  textEnds_.reserve(cells);
  infoOf_.reserve(cells);
  // The layout of a column's cells is mostly the one above.
  std::vector<std::uint32_t> lastInfo(columns_, 0);
  std::map<InfoKey, std::uint32_t> infoIndex;
  std::vector<ExportCell> row;
  while (table.NextRow(row)) {
    for (std::size_t k = 0; k < columns_; ++k) {
      const ExportCell& cell = row[k];
      kinds_.push_back(static_cast<std::uint8_t>(cell.kind));
      values_.push_back(cell.value);
      texts_ += cell.text;
      textEnds_.push_back(texts_.size());
      std::uint32_t info = lastInfo[k];
      if (infos_.empty() || KeyOf(infos_[info]) != KeyOf(cell.info)) {
        const auto [at, added] = infoIndex.try_emplace(KeyOf(cell.info), static_cast<std::uint32_t>(infos_.size()));
        if (added) infos_.push_back(cell.info);
        info = at->second;
        lastInfo[k] = info;
      }
      infoOf_.push_back(info);
    }
    ++rows_;
  }
}

std::unique_ptr<ExportTableReader> ExportSnapshot::Reader() const {
  return std::make_unique<KeptReader>(this, *layout_);
}
