#pragma once
// Type-ahead: the hook a list consults with each key before its movement
// keys, and the typed-text buffer that name lists build it on.
#include <string>

class ENavigator {
 public:
  // What OnNavKey answers.
  enum NavResult { kNavKeyTaken = 0, kNavResetAndIgnore = 1, kNavNotForNavigator = 2 };

  virtual ~ENavigator() = default;
  virtual void ResetKeyBuffer() {}
  virtual int OnNavKey(int key, int isKeyDown) { return kNavNotForNavigator; }
  // The item that matches the typed text.
  virtual int SeekKeyBuffer() { return 0; }
};

class EKeyBufferNavigator : public ENavigator {
 public:
  static constexpr int kMaxTyped = 30;
  static constexpr int kBackspace = 8;

  // Backspace removes the last character; a character from 32 to 159 is
  // added while fewer than kMaxTyped are held (a leading space is refused
  // with 0); both answer 1 (a full buffer still takes the key). Other
  // characters answer 0.
  int AppendKey(int character);
  void ResetKeyBuffer() override { typed_.clear(); }
  const std::string& TypedText() const { return typed_; }

 private:
  std::string typed_;
};
