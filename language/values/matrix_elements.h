#pragma once
// Blocks of array, list and hash elements of any element type: their
// initial state, their release and their copying. Object elements (nested
// arrays, series, equations...) are built in place in the owner's pool.
#include <cstdint>
#include <functional>
#include <string>

// Element k's name, for element types that carry names.
using ElementNamer = std::function<std::string(std::int32_t k)>;

// REAL elements become NA, INTEGER ones stay as they are; any other type
// is built in place, named when its values carry names, initialised and
// entered in its table (series, equations, models).
// Elements that will move as their block grows (list elements) stay out
// of the tables, which hold their addresses: enterInTables false.
void InitElementBlock(void* block, std::int32_t n, int elementType, std::int32_t stride, int pool,
                      const ElementNamer& namer, bool enterInTables = true);
// STRING elements emptied, nested arrays and series released.
void ReleaseElements(void* block, std::int32_t n, int elementType, std::int32_t stride);
// An element array, series, list or hash (or one nested in an element
// array, list or hash) is pinned by a running loop or call: releasing the
// elements would free it.
bool ElementsPinned(const void* block, std::int32_t n, int elementType, std::int32_t stride);
// Copies n elements into a block already initialised for the type: plain
// values by bytes, objects (nested arrays, lists, series...) each into its
// own storage.
void CopyElements(void* target, const void* source, std::int32_t n, int elementType, std::int32_t stride);
