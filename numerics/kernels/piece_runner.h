#pragma once
// Long loops over entries cut into pieces of a fixed length, the pieces run
// on up to a few threads. Callers keep one partial result per piece and
// combine them in piece order, so results do not depend on how many
// threads ran.
#include <cstdint>
#include <functional>

// Entries per piece: long enough that a thread's start-up is small beside
// its work, short enough that a million entries feed several threads.
inline constexpr std::int32_t kEntriesPerPiece = 1 << 16;

// Number of pieces of first..last (0 when last < first).
std::int32_t PieceCount(std::int32_t first, std::int32_t last);
// The entries of piece p of first..last.
void PieceBounds(std::int32_t first, std::int32_t last, std::int32_t p, std::int32_t& pieceFirst,
                 std::int32_t& pieceLast);
// work(p) once for every p in 0..pieces-1, on the calling thread and up
// to maxThreads - 1 helpers. work must raise no error and touch no
// interpreter state.
void RunPieces(std::int32_t pieces, std::int32_t maxThreads, const std::function<void(std::int32_t)>& work);
