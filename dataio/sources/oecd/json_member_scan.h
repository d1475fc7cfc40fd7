#pragma once
// The members of a JSON object found as byte ranges, without building a
// tree: a large reply is then parsed one member at a time. Nested values
// are only skipped (strings and bracket depth), so a range may still hold
// text that is no JSON value; the parser of the range says so.
#include <vector>

struct JsonRange {
  const char* begin = nullptr;
  const char* end = nullptr;
};

struct JsonMemberRange {
  JsonRange key;    // the key with its quotes
  JsonRange value;  // the value, without the blanks around it
};

// The members of the object that starts at `begin` (after blanks), and
// through `objectEnd` the byte after its closing brace. False when the
// text there is no object laid out as members.
bool ScanJsonObject(const char* begin, const char* end, std::vector<JsonMemberRange>& members,
                    const char** objectEnd);

// The first element of the array that starts at `begin` (after blanks);
// false when the text there is no array with an element.
bool ScanJsonFirstElement(const char* begin, const char* end, JsonRange& element);
