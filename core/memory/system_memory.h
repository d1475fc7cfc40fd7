#pragma once
// What the machine offers: the size no single request may pass.
#include <cstddef>

// Bytes of physical memory, or the process's address-space or container
// limit when that is lower; read once from the system.
std::size_t SystemMemoryBytes();
