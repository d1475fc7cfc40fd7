#pragma once
// Where the card of the running instruction is: the nearest compiled unit
// on the source stack whose next words are a card block, or else the
// nearest text source, which holds the card as its next line.
#include <cstdint>

class ECompiledSource;
class TextSource;

struct CardSource {
  ECompiledSource* unit = nullptr;  // with the block at its code pointer
  TextSource* text = nullptr;

  // The block's words; the unit's pointer moves past the block.
  const std::int32_t* TakeBlock();
};

// Accepts a compiled -13 block, and a -14 (CARDS) block when `cards`.
CardSource FindCardSource(bool cards);

// Makes the card's text source current while it is read.
class CardTextScope {
 public:
  explicit CardTextScope(TextSource* text);
  ~CardTextScope();
  CardTextScope(const CardTextScope&) = delete;
  CardTextScope& operator=(const CardTextScope&) = delete;

 private:
  TextSource* saved_;
  int upperCase_;
};
