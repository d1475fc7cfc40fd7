/*
 * Keeps the single LIST table, built on first use, and empties it by assigning a default one.
 */
#include "language/interpreter/card_list.h"

CardList& ActiveCardList() {
  static CardList list;
  return list;
}

void ClearCardList() { ActiveCardList() = CardList{}; }
