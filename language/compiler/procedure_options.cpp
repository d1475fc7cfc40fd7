/*
 * Decides by ReferenceForm alone: form 0 yields the dereferenced type, and any other form leaves
 * the declared type unchanged.
 */
#include "language/compiler/procedure_options.h"

#include "language/values/type_relations.h"

int ArgumentCompileType(int declaredType) {
  return ReferenceForm(declaredType) == 0 ? DereferenceType(declaredType) : declaredType;
}
