#pragma once
// The undo and redo history of a document: at most 50 named steps, each a
// chain of locked permanent blocks holding the records the document made
// while the step was open. The history knows nothing of what a record
// means; the document replays records through UndoRecord and RedoRecord
// and frees what a dropped record owns in ReleaseRecord.
//
// A record is kind (int32), length n (int32), n bytes, kind, n: the
// trailing copy lets Undo walk a step backwards. A record never spans two
// blocks. The data handed back is not aligned: read it with memcpy.
//
// Blocks link to each other by 32-bit slot numbers in this history's block
// table, so their headers keep the sizes of the 32-bit layout: 20 bytes
// (next, previous, start, capacity, used), and in a step's first block the
// last block's slot and the step name after them, its records starting at
// 28 + name length.
//
// The destructor clears the history, but C++ runs only this class's
// ReleaseRecord from there: a class that overrides ReleaseRecord calls
// ClearHistory in its own destructor.
#include <cstdint>
#include <string>
#include <vector>

class EUndo {
 public:
  static constexpr int kMaxSteps = 50;
  static constexpr int kDefaultBlockSize = 2028;
  static constexpr int kMaxNameLength = 255;

  EUndo();
  EUndo(const EUndo&) = delete;
  EUndo& operator=(const EUndo&) = delete;
  virtual ~EUndo();

  virtual int CanUndo();
  virtual int CanRedo();
  // The name of the step Undo (Redo) would replay and 1; empty and 0 when
  // there is none.
  virtual int GetUndoLabel(std::string& text);
  virtual int GetRedoLabel(std::string& text);
  // Opens a step after the current one; the steps that could be redone
  // leave the history. An empty (or null) name opens nothing and returns
  // 0: records are ignored until the next named step. Names are cut at
  // 255 characters.
  virtual int BeginStep(const char* name);
  // Drops the open step from the history (its memory stays in its slot
  // until the slot is reused or the history cleared).
  virtual void CancelStep();
  virtual void ClearHistory();
  // Passes every record of the step to ReleaseRecord, frees its blocks and
  // sets the step to 0.
  virtual void FreeStep(std::int32_t& step);
  // Appends a record to the open step; ignored while no step is open,
  // during a replay, and for a negative length.
  virtual void AddRecord(int kind, const void* data, int length);
  // Closes the open step and returns 1 when it holds records; a step
  // without records is cancelled.
  virtual int EndStep();
  virtual void Undo();
  virtual void Redo();
  // Called after every change of the history.
  virtual void OnHistoryChange();
  virtual int UndoRecord(int kind, const void* data, int length);
  virtual int RedoRecord(int kind, const void* data, int length);
  virtual void ReleaseRecord(int kind, const void* data, int length);

 protected:
  // Block-table slot of each step's first block, oldest first; 0 = none.
  std::int32_t steps_[kMaxSteps] = {};
  int currentIndex_ = -1;  // the step Undo would revert; -1 = nothing
  int count_ = 0;          // steps in the history
  int blockSize_ = kDefaultBlockSize;  // first block, least further block
  int recorded_ = 0;   // a record was added since the step was opened
  int replaying_ = 0;  // Undo or Redo is replaying records
  int closed_ = 1;     // no step is open

 private:
  char* Block(std::int32_t slot) const { return blocks_[static_cast<std::size_t>(slot)]; }
  std::int32_t NewBlock(int size);
  void ReleaseSlot(std::int32_t slot);

  // Slot 0 stands for "no block".
  std::vector<char*> blocks_{nullptr};
  std::vector<std::int32_t> freeSlots_;
};
