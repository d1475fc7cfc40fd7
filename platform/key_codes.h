#pragma once
// The codes the framework's windows receive, whatever the toolkit: virtual
// keys, the mouse-keys word, scroll-bar codes and mouse actions.
namespace platform {

// Virtual keys. Letters and digits are their upper-case ASCII codes.
enum VirtualKey : int {
  kVkBack = 8,
  kVkTab = 9,
  kVkReturn = 13,
  kVkShift = 16,
  kVkControl = 17,
  kVkMenu = 18,  // Alt
  kVkEscape = 27,
  kVkSpace = 32,
  kVkPrior = 33,  // Page Up
  kVkNext = 34,   // Page Down
  kVkEnd = 35,
  kVkHome = 36,
  kVkLeft = 37,
  kVkUp = 38,
  kVkRight = 39,
  kVkDown = 40,
  kVkInsert = 45,
  kVkDelete = 46,
  kVkF1 = 112,  // F2 to F12 follow
};

// The keys word of mouse and key events.
enum MouseKeys : int { kMkLButton = 1, kMkRButton = 2, kMkShift = 4, kMkControl = 8, kMkMButton = 16 };

// Scroll-bar codes.
enum ScrollCode : int {
  kSbLineUp = 0,
  kSbLineDown = 1,
  kSbPageUp = 2,
  kSbPageDown = 3,
  kSbThumbPosition = 4,
  kSbThumbTrack = 5,
  kSbTop = 6,
  kSbBottom = 7,
  kSbEndScroll = 8,
};

// Mouse actions of a surface.
enum MouseAction : int { kMouseMove = 0, kMouseDown = 1, kMouseDoubleClick = 2, kMouseUp = 3 };

// What a click activating an inactive document answers to drop the click.
constexpr int kMouseActivateAndEat = 2;
// Hit codes of a click that activates a document.
enum HitCode : int { kHitClient = 1, kHitHScroll = 6, kHitVScroll = 7 };

}  // namespace platform
