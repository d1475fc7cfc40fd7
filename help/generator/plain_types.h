#pragma once
// What an option or parameter takes, as a person reads it: "a series", "a
// number", "a list of series", never the language's own type text.
#include <string>

// The type id's value with its article ("a series", "an equation").
std::string PlainTypeText(int id);
