/*
 * Turns the bytes of one SDMX-JSON reply into sorted series with their values. ReadOECDReply first
 * tries to cut out the large series object, parses what is left, and reads the dimensions and then
 * the periods from it. ChooseSeries checks the key of each series against the dimension lists and
 * looks its observations up among the periods, so both must be filled before it runs. It keeps one
 * record per location, subject and measure, with the observations in a separate store that the
 * records index. The records are sorted before ReadValues lays out the values.
 */
#include "dataio/sources/oecd/oecd_reply.h"

#include <json/json.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>
#include <utility>

#include "core/text/na_value.h"
#include "dataio/sources/oecd/json_member_scan.h"

namespace {

// Why a reply cannot be used; thrown inside this file only.
struct Unusable {
  std::string reason;
};

[[noreturn]] void Reject(std::string reason) { throw Unusable{std::move(reason)}; }

// The JSON parser nests a call for every level of a value; a reply nested
// deeper than this (replies nest six deep) is refused with the parser's
// own reason before it can exhaust the thread's stack.
constexpr int kMostJsonDepth = 256;

// The caller owns the reader and may use it for several texts in turn, as SeriesMembers does. The
// depth limit counts afresh for each text.
std::unique_ptr<Json::CharReader> MakeJsonReader() {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  builder["stackLimit"] = kMostJsonDepth;
  return std::unique_ptr<Json::CharReader>(builder.newCharReader());
}

// Ids must be texts; a missing name is an empty one.
std::string Id(const Json::Value& v, const char* what) {
  if (!v.isString()) Reject(std::string("an id of ") + what + " is not a text");
  return v.asString();
}

std::string Name(const Json::Value& v, const char* what) {
  if (v.isNull()) return {};
  if (!v.isString()) Reject(std::string("a name of ") + what + " is not a text");
  return v.asString();
}

// Elements of an array, or member values of an object, in order; null
// has none.
template <class F>
void ForEachElement(const Json::Value& v, const char* what, F each) {
  if (v.isNull()) return;
  if (!v.isArray() && !v.isObject()) Reject(std::string(what) + " is neither a list nor an object");
  for (const Json::Value& element : v) each(element);
}

// Gives a null value when the object lacks the member or is itself null, so lookups can be nested
// and checked once at the end. The result may refer into `v`, which must outlive it.
const Json::Value& Member(const Json::Value& v, const char* name, const char* what) {
  static const Json::Value kNull;
  if (v.isNull()) return kNull;
  if (!v.isObject()) Reject(std::string(what) + " is not an object");
  return v[name];
}

// The place in kIds is the role, so this order must match the Dimension enum. For -1, ReadKey
// passes over the dimension's part of a key.
int RoleOf(const std::string& id) {
  static const char* const kIds[] = {"LOCATION", "SUBJECT", "MEASURE", "FREQUENCY"};
  for (int k = 0; k < OECDCountryReply::kDimensions; ++k)
    if (id == kIds[k]) return k;
  return -1;
}

// A non-negative decimal number that fills the text (at most 9 digits);
// -1 otherwise.
long Position(const char* text, std::size_t length) {
  // Nine digits give at most 999999999, so the later cast to std::int32_t loses nothing. "12"
  // gives 12, while "", "-1" and "1a" give -1.
  if (length == 0 || length > 9) return -1;
  long n = 0;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    n = n * 10 + (text[i] - '0');
  }
  return n;
}

struct PeriodId {
  int year = 0;
  int kind = 1;  // periods per year the id counts in: 1, 4 or 12
  int sub = 1;   // quarter or month
};

// The plain year is tried last because it would also match the start of the other forms. "2010-Q3"
// gives kind 4 and sub 3, "2010-03" gives kind 12 and sub 3, and "2010" gives kind 1 and sub 1.
PeriodId ParsePeriod(const std::string& id) {
  PeriodId p;
  const char* text = id.c_str();
  if (std::sscanf(text, "%d-Q%d", &p.year, &p.sub) == 2) {
    p.kind = 4;
  } else if (std::sscanf(text, "%d-%d", &p.year, &p.sub) == 2) {
    p.kind = 12;
  } else if (std::sscanf(text, "%d", &p.year) == 1) {
    p.kind = 1;
    p.sub = 1;
  } else {
    Reject("the period \"" + id.substr(0, 40) + "\" names no year");
  }
  if (p.year < 1 || p.year > 9999) Reject("the period \"" + id.substr(0, 40) + "\" is outside the years 1 to 9999");
  if (p.sub < 1 || p.sub > p.kind) Reject("the period \"" + id.substr(0, 40) + "\" names no quarter or month");
  return p;
}

// Fills `roles` with one entry per series dimension in the reply's order, which the parts of a
// series key follow. The value lists are stored by role instead.
void ReadDimensions(const Json::Value& root, OECDCountryReply& out, std::vector<int>& roles,
                    const std::function<void()>& yield) {
  const Json::Value& series = Member(Member(Member(root, "structure", "the reply"), "dimensions", "the structure"),
                                     "series", "the dimensions");
  if (!series.isNull() && !series.isArray()) Reject("the series dimensions are not a list");
  if (series.empty()) Reject("the reply has no series dimensions");
  for (const Json::Value& dimension : series) {
    yield();
    const int role = RoleOf(Id(Member(dimension, "id", "a series dimension"), "a series dimension"));
    // Unknown dimensions are recorded too; leaving them out would shift the later parts of a key
    // onto the wrong dimensions.
    roles.push_back(role);
    if (role < 0) continue;  // a dimension the download does not know
    if (!out.dimensions[role].empty()) Reject("a series dimension appears twice");
    const Json::Value& values = Member(dimension, "values", "a series dimension");
    if (!values.isNull() && !values.isArray()) Reject("the values of a series dimension are not a list");
    for (const Json::Value& value : values) {
      // A braced list is evaluated from left to right, so value["name"] is reached only after
      // Member and Id have refused anything but an object. The values keep their order because
      // keys name them by position.
      out.dimensions[role].push_back({Id(Member(value, "id", "a dimension value"), "a dimension value"),
                                      Name(value["name"], "a dimension value")});
    }
  }
  for (int k = 0; k < OECDCountryReply::kDimensions; ++k) {
    if (std::find(roles.begin(), roles.end(), k) == roles.end()) Reject("a series dimension is missing");
  }
  const std::vector<OECDDimensionValue>& frequencies = out.dimensions[OECDCountryReply::kFrequency];
  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    // Only the first letter of the id counts. A list of "A", "Q" and "M" gives 0, 1 and 2; a
    // frequency that is not offered stays -1, which no position taken from a key can equal.
    switch (frequencies[i].id.empty() ? 0 : frequencies[i].id[0]) {
      case 'A': out.annual = static_cast<long>(i); break;
      case 'Q': out.quarterly = static_cast<long>(i); break;
      case 'M': out.monthly = static_cast<long>(i); break;
      default: break;
    }
  }
}

void ReadPeriods(const Json::Value& root, OECDCountryReply& out) {
  // Plain indexing will do because ReadDimensions, which runs first, has refused a reply whose
  // structure or dimensions are not objects.
  const Json::Value& observation = root["structure"]["dimensions"]["observation"];
  if (observation.empty() || (!observation.isArray() && !observation.isObject()))
    Reject("the reply has no periods");
  // Grows in step with `out.periods`, one entry for each period. The indexes need a second pass,
  // since the first year is known only after all ids have been read.
  std::vector<PeriodId> parsed;
  ForEachElement(observation, "the observation dimensions", [&](const Json::Value& dimension) {
    ForEachElement(Member(dimension, "values", "an observation dimension"), "the periods",
                   [&](const Json::Value& value) {
                     OECDPeriod period;
                     period.id = Id(Member(value, "id", "a period"), "a period");
                     parsed.push_back(ParsePeriod(period.id));
                     out.periods.push_back(std::move(period));
                   });
  });
  if (out.periods.empty()) Reject("the reply has no periods");
  out.firstYear = INT_MAX;
  out.lastYear = 0;
  for (const PeriodId& p : parsed) {
    out.firstYear = std::min(out.firstYear, p.year);
    out.lastYear = std::max(out.lastYear, p.year);
  }
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    const PeriodId& p = parsed[i];
    // Counts from zero at the start of the first year. With a first year of 2000, "2001-Q3" gives
    // 3 + 1 * 4 - 1 = 6 and "2001-03" gives 3 + 1 * 12 - 1 = 14.
    out.periods[i].index = p.sub + (p.year - out.firstYear) * p.kind - 1;
  }
}

// The positions a series key names, by dimension.
void ReadKey(const std::string& key, const std::vector<int>& roles, const OECDCountryReply& out,
             std::int32_t (&position)[OECDCountryReply::kDimensions]) {
  std::size_t start = 0;
  for (std::size_t k = 0; k < roles.size(); ++k) {
    // After the last part `start` is one past the end of the key, so a missing part shows here. A
    // key that ends in a colon still has an empty part, which Position turns into -1.
    if (start > key.size()) Reject("the series key \"" + key.substr(0, 40) + "\" has too few parts");
    std::size_t end = key.find(':', start);
    if (end == std::string::npos) end = key.size();
    const long n = Position(key.c_str() + start, end - start);
    // With roles {1, 0, 2, 3} the key "5:0:2:1" sets subject 5, location 0, measure 2 and
    // frequency 1. A part of an unknown dimension is skipped whatever it holds.
    if (roles[k] >= 0) {
      if (n < 0 || n >= static_cast<long>(out.dimensions[roles[k]].size()))
        Reject("the series key \"" + key.substr(0, 40) + "\" names no value of its dimensions");
      position[roles[k]] = static_cast<std::int32_t>(n);
    }
    start = end + 1;
  }
}

// The parser's first message on one line: "Line 1, Column 42 Missing ...".
std::string FirstError(const std::string& messages) {
  std::string line;
  // The text is cut where a second message starts, at an asterisk on a new line. Runs of blanks
  // and line breaks shrink to one blank.
  for (char c : messages.substr(0, messages.find("\n*", 1))) {
    if (c == '\n' || c == ' ') {
      if (!line.empty() && line.back() != ' ') line += ' ';
    } else if (!(line.empty() && c == '*')) {
      line += c;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  if (line.size() > 120) line.resize(120);
  return line;
}

// One observation of a series: the period index, or -1 for a key the
// period list lacks, and the value.
struct Observation {
  long index;
  double value;
};

// The parser keeps members in the order of their names as text, so "10" comes before "2".
// ReadValues therefore looks for the lowest and highest index itself.
std::vector<Observation> ReadObservations(const Json::Value& observations, const OECDCountryReply& out) {
  std::vector<Observation> read;
  read.reserve(observations.size());
  for (auto member = observations.begin(); member != observations.end(); ++member) {
    const Json::Value& observation = *member;
    if (!observation.isArray()) Reject("an observation is not a list");
    // An empty list and a null first element both stay NA, while [3.5, 0] gives 3.5; elements
    // after the first are not read.
    double value = NAValue;
    if (!observation.empty()) {
      const Json::Value& first = observation[0];
      if (first.isNumeric()) value = first.asDouble();
      else if (!first.isNull()) Reject("an observation is not a number");
    }
    const char* end = nullptr;
    const char* key = member.memberName(&end);
    const long k = key ? Position(key, static_cast<std::size_t>(end - key)) : -1;
    const bool listed = k >= 0 && k < static_cast<long>(out.periods.size());
    read.push_back({listed ? out.periods[static_cast<std::size_t>(k)].index : -1, value});
  }
  return read;
}

// The members of dataSets[0].series: from the tree, or from their byte
// ranges, each parsed on its own when it is needed.
class SeriesMembers {
 public:
  using Each = std::function<void(const std::string& key, const Json::Value& value)>;

  explicit SeriesMembers(const Json::Value& root) : root_(root) {}
  SeriesMembers(const Json::Value& root, std::vector<JsonMemberRange> ranges)
      : root_(root), ranges_(std::move(ranges)), split_(true) {}

  void ForEach(const Each& each) const {
    if (split_) {
      // One reader serves all the ranges and `value` is overwritten each time, so only one series
      // is held as a tree. The callback must copy what it wants to keep.
      const std::unique_ptr<Json::CharReader> reader = MakeJsonReader();
      Json::Value key, value;
      std::string errors;
      for (const JsonMemberRange& m : ranges_) {
        if (!reader->parse(m.key.begin, m.key.end, &key, &errors) || !key.isString())
          Reject("the reply is not JSON: " + FirstError(errors));
        if (!reader->parse(m.value.begin, m.value.end, &value, &errors))
          Reject("the reply is not JSON: " + FirstError(errors));
        each(key.asString(), value);
      }
      return;
    }
    const Json::Value& dataSets = Member(root_, "dataSets", "the reply");
    if (!dataSets.isNull() && !dataSets.isArray()) Reject("the data sets are not a list");
    const Json::Value& series = dataSets.empty() ? dataSets : Member(dataSets[0], "series", "a data set");
    if (!series.isNull() && !series.isObject()) Reject("the series of the data set are not an object");
    if (series.isNull()) return;
    for (auto member = series.begin(); member != series.end(); ++member) each(member.name(), *member);
  }

 private:
  // Only referred to, so the parsed reply must outlive this object.
  const Json::Value& root_;
  std::vector<JsonMemberRange> ranges_;
  bool split_ = false;
};

void ChooseSeries(const SeriesMembers& members, const OECDCountry& country, const std::vector<int>& roles,
                  OECDCountryReply& out, JSONMDXHandle& list, std::vector<std::vector<Observation>>& store,
                  const std::function<void()>& yield) {
  members.ForEach([&](const std::string& key, const Json::Value& value) {
    yield();
    std::int32_t p[OECDCountryReply::kDimensions] = {};
    ReadKey(key, roles, out, p);
    const Json::Value& observations = Member(value, "observations", "a series");
    if (!observations.isNull() && !observations.isObject()) Reject("the observations of a series are not an object");
    // An earlier record for the same three positions stays if it is monthly, or if it is quarterly
    // and this series is annual. When annual, quarterly and annual arrive in that order, the
    // second replaces the first and the third is left out.
    const long found = list.Find(p[0], p[1], p[2]);
    if (found >= 0) {
      const std::int32_t had = list.Records()[static_cast<std::size_t>(found)].frequency;
      if (had == out.monthly) return;
      if (had == out.quarterly && p[3] == out.annual) return;
    }
    // Tested before anything is stored, so an empty series of a higher frequency cannot push out a
    // lower one that has observations.
    if (observations.empty()) return;
    JSONMDXRecord record;
    record.location = p[0];
    record.subject = p[1];
    record.measure = p[2];
    record.frequency = p[3];
    const std::string text =
        BuildOECDSeriesText(country.shortName, out.dimensions[OECDCountryReply::kSubject][p[1]].id.c_str(),
                            out.dimensions[OECDCountryReply::kMeasure][p[2]].id.c_str());
    std::snprintf(record.text, sizeof record.text, "%s", text.c_str());
    if (found >= 0) {
      // A replacement takes over the old record's place in the store, which keeps one list of
      // observations per record. The index stays right when Sort moves the records, as the store
      // itself is not reordered.
      record.observations = list.Records()[static_cast<std::size_t>(found)].observations;
      store[static_cast<std::size_t>(record.observations)] = ReadObservations(observations, out);
      list.Records()[static_cast<std::size_t>(found)] = record;
    } else {
      record.observations = static_cast<std::int32_t>(store.size());
      store.push_back(ReadObservations(observations, out));
      list.Records().push_back(record);
    }
  });
}

std::string CommentLine(const std::string& a, const std::string& b) {
  std::string line = a + " " + b;
  if (line.size() > 80) line.resize(80);
  return line;
}

void ReadValues(const JSONMDXHandle& list, const std::vector<std::vector<Observation>>& store,
                OECDCountryReply& out, const std::function<void()>& yield) {
  // Twelve places a year are enough for an index of any kind. The years 2000 to 2002 give 36
  // places, and the month "2002-12" has index 12 + 2 * 12 - 1 = 35, the last one.
  std::vector<double> buffer(static_cast<std::size_t>(12) * static_cast<std::size_t>(out.lastYear - out.firstYear + 1));
  for (const JSONMDXRecord& record : list.Records()) {
    yield();
    std::fill(buffer.begin(), buffer.end(), NAValue);
    long low = -1, high = -1;
    for (const Observation& o : store[static_cast<std::size_t>(record.observations)]) {
      if (o.index < 0) continue;  // no period of the list
      buffer[static_cast<std::size_t>(o.index)] = o.value;
      // An observation on a listed period widens the range even when its value is NA. Indexes 5
      // and 2 give a series that starts at 2 and has four values, with NA at 3 and 4.
      low = low < 0 ? o.index : std::min(low, o.index);
      high = std::max(high, o.index);
    }
    if (low < 0) continue;  // no observation fell on a period
    OECDSeries s;
    s.name = record.text;
    s.periods = record.frequency == out.annual ? 1 : record.frequency == out.quarterly ? 4 : 12;
    s.firstIndex = static_cast<std::int32_t>(low);
    const std::string& subject = out.dimensions[OECDCountryReply::kSubject][record.subject].name;
    s.comments[0] = CommentLine(out.dimensions[OECDCountryReply::kLocation][record.location].id,
                                ShortenOECDSubject(subject));
    s.comments[1] = CommentLine(out.dimensions[OECDCountryReply::kMeasure][record.measure].name,
                                out.dimensions[OECDCountryReply::kFrequency][record.frequency].name);
    s.values.assign(buffer.begin() + low, buffer.begin() + high + 1);
    out.series.push_back(std::move(s));
  }
}

// Finds dataSets[0].series of a reply by byte ranges: its members, and
// the reply with the object emptied, which holds the rest of the reply.
// False when the reply is not laid out so plainly (a key written with
// escapes, a key given twice); the whole reply is then parsed at once.
bool SplitReply(const char* bytes, long size, std::string& rest, std::vector<JsonMemberRange>& members) {
  const char* end = bytes + size;
  // Succeeds only when `key` occurs exactly once. The key ranges include their quotes, hence the
  // quoted names below. A backslash in a key gives up, since an escaped key could spell the same
  // name.
  const auto only = [](const std::vector<JsonMemberRange>& list, const char* key, JsonRange& value) {
    int found = 0;
    for (const JsonMemberRange& m : list) {
      for (const char* c = m.key.begin; c < m.key.end; ++c)
        if (*c == '\\') return false;
      if (std::string_view(m.key.begin, static_cast<std::size_t>(m.key.end - m.key.begin)) == key) {
        value = m.value;
        ++found;
      }
    }
    return found == 1;
  };
  std::vector<JsonMemberRange> list;
  const char* stop = nullptr;
  JsonRange dataSets, first, series;
  if (!ScanJsonObject(bytes, end, list, &stop) || !only(list, "\"dataSets\"", dataSets)) return false;
  if (!ScanJsonFirstElement(dataSets.begin, dataSets.end, first)) return false;
  if (!ScanJsonObject(first.begin, first.end, list, &stop) || !only(list, "\"series\"", series)) return false;
  // These ranges point into `bytes`, not into `rest`, so the bytes must stay in place until
  // ChooseSeries is done.
  if (!ScanJsonObject(series.begin, series.end, members, &stop)) return false;
  rest.reserve(static_cast<std::size_t>(size - (series.end - series.begin)) + 2);
  // A reply {"dataSets":[{"series":{"0:0:0:0":{}}}]} leaves {"dataSets":[{"series":{}}]}, which
  // still parses as a whole.
  rest.assign(bytes, series.begin);
  rest += "{}";
  rest.append(series.end, end);
  return true;
}

}  // namespace

std::string ReadOECDReply(const char* bytes, long size, const OECDCountry& country, OECDCountryReply& out,
                          const std::function<void()>& yield) {
  out = OECDCountryReply();
  // Unusable and std::exception become the returned text. Anything else that `yield` throws goes
  // on to the caller, with `out` holding what was read so far.
  try {
    // The series are parsed one at a time: a tree of the whole reply
    // would take twenty times its size.
    std::string rest;
    std::vector<JsonMemberRange> ranges;
    const bool split = SplitReply(bytes, size, rest, ranges);
    Json::Value root;
    {
      const std::unique_ptr<Json::CharReader> reader = MakeJsonReader();
      std::string errors;
      const char* begin = split ? rest.data() : bytes;
      const char* end = split ? rest.data() + rest.size() : bytes + size;
      if (!reader->parse(begin, end, &root, &errors)) Reject("the reply is not JSON: " + FirstError(errors));
    }
    std::vector<int> roles;
    ReadDimensions(root, out, roles, yield);
    ReadPeriods(root, out);
    JSONMDXHandle list;
    std::vector<std::vector<Observation>> store;
    ChooseSeries(split ? SeriesMembers(root, std::move(ranges)) : SeriesMembers(root), country, roles, out, list,
                 store, yield);
    // ReadValues appends in record order, so sorting here is what puts `out.series` in text order.
    list.Sort();
    ReadValues(list, store, out, yield);
    return {};
  } catch (const Unusable& u) {
    out = OECDCountryReply();
    return u.reason;
  } catch (const std::exception& e) {
    // The JSON library's own limits (nesting depth) and types.
    out = OECDCountryReply();
    return std::string("the reply cannot be read: ") + e.what();
  }
}
