#include "dataio/zolt_native.h"

#include <cstring>

#include "core/io/file_device.h"
#include "core/io/unit.h"
#include "core/messages/errors.h"
#include "dataio/shared_text.h"

// Comment lines pass between the engine and headers as consecutive texts.
static_assert(SeriesHeader::kCommentBytes == kZOLTCommentBytes + 1);

int DataZOLT::Open() {
  ZOLTCore& core = content_->core;
  if (!unit || !core.Attach(unit)) RaiseError(1827, unit ? unit->FileName().c_str() : "");
  if (core.SeriesCount() < 0) RaiseError(1828, 1L);
  lastSeries_ = core.SeriesCount() - 1;
  seriesCount = core.SeriesCount();
  currentSeries_ = -1;
  return 1;
}

int DataZOLT::NextSeries(SeriesHeader& /*header*/) {
  ZOLTCore& core = content_->core;
  if (!core.NextEntry()) return 0;
  ++currentSeries_;
  char name[kZOLTNameBytes + 1];
  core.GetName(name);
  // Stored names are blank-padded; requests and the workspace name series
  // without the padding.
  std::size_t n = std::strlen(name);
  while (n > 0 && name[n - 1] == ' ') --n;
  SetSharedText(std::string_view(name, n));
  observations = core.ObservationCount();
  // The count sizes the target's storage before any value is read: it
  // cannot exceed what the file's records could hold.
  const long records = core.Unit() ? core.Unit()->IoUnit()->Device()->Size() / 256 : 0;
  if (observations < 0 || observations > records * 31) RaiseError(1828, static_cast<long>(core.CurrentEntry()));
  return 1;
}

int DataZOLT::ReadHeader(SeriesHeader& header) {
  ZOLTCore& core = content_->core;
  core.GetDates(fileDates);
  // A longer name is cut to the header's field.
  std::snprintf(header.name, sizeof header.name, "%.*s", static_cast<int>(sizeof header.name - 1), SharedText());
  observations = core.ObservationCount();
  header.commentCount = static_cast<std::int16_t>(core.GetComments(&header.comments[0][0]));
  return 1;
}

int DataZOLT::NextValue() {
  ZOLTCore& core = content_->core;
  const int slot = core.AdvanceValue();
  value = ZOLTGetDouble(core.DataCursor()->record + kZOLTValuesOffset + 8 * (slot - 1));
  return 1;
}

int DataZOLT::NextValues(double* values, int n, bool& ended) {
  ended = false;
  return content_->core.ReadRun(n, values);
}

int DataZOLT::ValueKind() {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  switch (bits >> 48) {
    case 0x7FF0:
    case 0x7FF8:
    case 0xFFF0:
    case 0xFFF4:
    case 0xFFF8:
      return kReadMissing;
    default:
      return kReadReal;
  }
}

namespace {

// The stream buffer of a native file being written.
constexpr std::size_t kWriteBufferBytes = std::size_t{1} << 20;

UNIT* OutputUnit(OutputSink* sink) {
  auto* u = sink ? dynamic_cast<UNIT*>(sink->Target()) : nullptr;
  if (!u) RaiseError(1811, "Write Record", 1L, "");
  return u;
}

}  // namespace

void CopyZOLT::BeginFile() {
  ZOLTCore& core = content_->core;
  // The unit is bound whatever it holds: the file starts afresh at record 1.
  core.Attach(OutputUnit(unit));
  core.InitNewFile(4);
  // Records go out in long runs: large writes, not one every 4 KB.
  if (auto* file = dynamic_cast<FILEDEVICE*>(core.Unit()->IoUnit()->Device())) file->BufferWrites(kWriteBufferBytes);
}

void CopyZOLT::BeginSeries(const CopySeriesInfo& info, const SeriesHeader& header) {
  ZOLTCore& core = content_->core;
  core.NewEntry(0);
  content_->cursor = ZOLTDataCursor();
  core.SetDataCursor(&content_->cursor);
  core.SetName(header.name);
  CalendarScheme dates = info.calendar;
  dates.MoveStart(info.firstWrite);
  dates.dayTable = nullptr;
  dates.dayTableEntries = 0;
  core.SetDates(dates);
  core.SetComments(header.commentCount, &header.comments[0][0]);
}

void CopyZOLT::WriteValue(const double* value) { content_->core.AppendValue(*value); }

void CopyZOLT::WriteValues(const double* values, int count) { content_->core.AppendValues(values, count); }

void CopyZOLT::EndSeries(const CopySeriesInfo& /*info*/) {
  ZOLTCore& core = content_->core;
  core.FinishValues();
  core.WriteEntry();
}

void CopyZOLT::EndFile() {
  ZOLTCore& core = content_->core;
  core.Flush();
  // The copy ends with the whole file on disk, not in the unit's buffer.
  if (auto* file = dynamic_cast<FILEDEVICE*>(core.Unit()->IoUnit()->Device()); file && file->Flush() != 0)
    RaiseError(1811, "Write Record", 1L, file->FailureReason());
}
