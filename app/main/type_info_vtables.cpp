// The C++ runtime's vtables of its type_info classes, referred to from the
// program's own code: the linker then copies them into the program (copy
// relocations), and each of the program's some 650 type_infos points at a
// copy whose address is settled when the program is linked. Otherwise the
// loader writes a pointer into every type_info at each start, and each of
// the some 50 pages they are spread over is copied for the process (tens
// of microseconds a page on a virtual machine): a tenth of the start of a
// batch run.
//
// Nothing calls the function: a reference from code is what makes the
// linker copy a shared library's data. tests/layout/fixed_type_infos.py
// checks that the program is linked so.

extern void* const kClassTypeInfoVtable[] __asm__("_ZTVN10__cxxabiv117__class_type_infoE");
extern void* const kSingleBaseTypeInfoVtable[] __asm__("_ZTVN10__cxxabiv120__si_class_type_infoE");
extern void* const kManyBasesTypeInfoVtable[] __asm__("_ZTVN10__cxxabiv121__vmi_class_type_infoE");
extern void* const kPointerTypeInfoVtable[] __asm__("_ZTVN10__cxxabiv119__pointer_type_infoE");
extern void* const kFunctionTypeInfoVtable[] __asm__("_ZTVN10__cxxabiv120__function_type_infoE");

const void* const* TypeInfoVtablesInProgram(int which) {
  switch (which) {
    case 0: return kClassTypeInfoVtable;
    case 1: return kSingleBaseTypeInfoVtable;
    case 2: return kManyBasesTypeInfoVtable;
    case 3: return kPointerTypeInfoVtable;
    default: return kFunctionTypeInfoVtable;
  }
}
