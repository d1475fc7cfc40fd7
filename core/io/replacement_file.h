#pragma once
// The new file that will replace a path once it is complete: made beside
// the path under a fresh name (the path, ".zolt-" and six letters or
// digits), with the permissions of the file it replaces, or those the
// process's mask gives a new file when there is none. The process's mask
// is never changed (other threads make files).
//
// The maker holds a lock on the new file for as long as its descriptor
// stays open, so a save in progress can be told from one that was killed:
// the next replacement of the path that starts, and the next that
// completes, remove every unlocked file of the pattern beside it that is
// this user's.
#include <string>

// The file, open for reading and writing, named in `temporary`; -1 with errno set when
// it cannot be made.
int CreateReplacementFile(const std::string& path, std::string& temporary);

// Renames the complete new file over the path, then removes the files a
// killed save of the same path left beside it. 0, or -1 with errno set
// when the rename failed (the new file is then left to the caller).
int PutReplacementInPlace(const std::string& temporary, const std::string& path);

// Removes the files of the pattern beside the path that no living save
// holds and that are this user's: what killed saves of the path left. A
// writer that prepares its file elsewhere first calls it as it starts.
void RemoveLeftoverReplacements(const std::string& path);

// A regular file, or a name with no file yet: what a replacement may take
// the place of. A device, a pipe or a folder is written in place, or not
// at all.
bool CanBeReplaced(const std::string& path);
