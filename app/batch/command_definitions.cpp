/*
 * Keeps the command line's definitions as text and turns them into language variables whenever
 * asked. The text outlives a session, so each call of ApplyCommandLineDefinitions makes new
 * permanent values from the same list. SetCommandLineDefinitions has to run first, or there is
 * nothing to define.
 */
#include "app/batch/command_definitions.h"

#include <algorithm>
#include <cstring>

#include "core/memory/ememory.h"
#include "core/text/char_source.h"
#include "core/text/char_source_number.h"
#include "core/text/name16.h"
#include "language/values/symbol_entry.h"
#include "language/values/symbols.h"
#include "language/values/type_key.h"
#include "language/values/value_factory.h"

namespace {

std::vector<std::string> storedDefinitions;

// The value's type id and a new permanent value holding it.
int MakeValue(const std::string& text, void*& value) {
  double real = 0;
  std::int32_t integer = 0;
  int kind = 0;
  MemPushTemp();
  auto* source = new StringSource(text);
  // Empty text skips the number reader and becomes an empty STRING. Otherwise the reader must stop
  // at the end of the text, which the source reports as '\n': "12" is an INTEGER, but "12abc"
  // leaves 'a' and falls through to STRING.
  kind = text.empty() ? 0 : ReadNumber(*source, real, integer, 2);
  // The whole text must be the number.
  if (kind != 0 && source->GetChar() != '\n') kind = 0;
  MemPopTemp();
  if (kind == 1) {
    value = CreateValueOfType(kPoolPermanent, typeid_::kInteger);
    *static_cast<std::int32_t*>(value) = integer;
    return typeid_::kInteger;
  }
  if (kind == 2) {
    value = CreateValueOfType(kPoolPermanent, typeid_::kReal);
    *static_cast<double*>(value) = real;
    return typeid_::kReal;
  }
  value = CreateValueOfType(kPoolPermanent, typeid_::kString);
  char* chars = static_cast<char*>(value);
  // Longer text is cut so that the terminating zero still fits in the value.
  const std::size_t length = std::min(text.size(), kStringValueBytes - 1);
  std::memcpy(chars, text.data(), length);
  chars[length] = '\0';
  return typeid_::kString;
}

}  // namespace

void SetCommandLineDefinitions(std::vector<std::string> definitions) {
  storedDefinitions = std::move(definitions);
}

void ApplyCommandLineDefinitions() {
  for (const std::string& definition : storedDefinitions) {
    // Only the first '=' divides, so "A=B=C" gives A the text "B=C". Without one, npos makes
    // substr take the whole text as the name.
    const std::size_t equals = definition.find('=');
    const std::string nameText = definition.substr(0, equals);
    // The extra zeroed byte keeps a name of exactly kNameLength characters terminated after the
    // memcpy.
    char name[kNameLength + 1] = {};
    if (nameText.size() > kNameLength) continue;
    std::memcpy(name, nameText.data(), nameText.size());
    if (!ValidateName(name)) continue;
    void* value = nullptr;
    int typeId = typeid_::kInteger;
    if (equals == std::string::npos) {
      value = CreateValueOfType(kPoolPermanent, typeid_::kInteger);
      *static_cast<std::int32_t*>(value) = 1;
    } else {
      typeId = MakeValue(definition.substr(equals + 1), value);
    }
    DefineSymbol(name, value, symbolcode::kVariable, typeId, symbolscope::kBuiltIn);
  }
}
