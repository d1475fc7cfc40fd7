/*
 * Cuts an inclusive entry range into fixed-length pieces and lets threads claim piece numbers from
 * one shared atomic counter. A caller sizes its partial results with PieceCount, and its work
 * function turns a number into entries through PieceBounds. The calling thread drains the same
 * counter as the helpers, so the work gets done even when no helper starts.
 */
#include "numerics/kernels/piece_runner.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "core/memory/system_cpus.h"

std::int32_t PieceCount(std::int32_t first, std::int32_t last) {
  if (last < first) return 0;
  const std::int64_t length = static_cast<std::int64_t>(last) - first + 1;
  // Rounds up: 65537 entries give (65537 + 65535) / 65536 = 2 pieces, the second holding one
  // entry.
  return static_cast<std::int32_t>((length + kEntriesPerPiece - 1) / kEntriesPerPiece);
}

void PieceBounds(std::int32_t first, std::int32_t last, std::int32_t p, std::int32_t& pieceFirst,
                 std::int32_t& pieceLast) {
  const std::int64_t start = static_cast<std::int64_t>(first) + static_cast<std::int64_t>(p) * kEntriesPerPiece;
  pieceFirst = static_cast<std::int32_t>(start);
  pieceLast = static_cast<std::int32_t>(std::min<std::int64_t>(last, start + kEntriesPerPiece - 1));
}

void RunPieces(std::int32_t pieces, std::int32_t maxThreads, const std::function<void(std::int32_t)>& work) {
  std::atomic<std::int32_t> next{0};
  auto run = [&]() {
    for (std::int32_t p = next++; p < pieces; p = next++) work(p);
  };
  const std::int32_t threads = std::min({UsableCpus(), pieces, std::max(1, maxThreads)});
  if (threads <= 1) {
    run();
    return;
  }
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(threads - 1));
  // A helper the system refuses leaves its pieces to the others.
  try {
    for (std::int32_t i = 1; i < threads; ++i) helpers.emplace_back(run);
  } catch (const std::system_error&) {
  }
  run();
  // The helpers use next and work by reference, so they must end before this call returns.
  for (std::thread& h : helpers) h.join();
}
