#pragma once
// A save of a native data file that a crash, a power cut or a failed write
// cannot leave half done. The save's records are held in memory
// (zolt_pending_writes.h) until CommitWithJournal writes them: first the
// old bytes of every record the save overwrites go to a journal beside the
// file (its name with "-journal" added), synced with its folder before the
// file is touched; then the file is written and synced; removing the
// journal is the commit. A journal found when the file is opened is played
// back first (RestoreInterruptedSave), which returns the file to its
// content before that save. A journal not wholly written, or not of this
// file, is never played back: its header, checksum and sizes tell.
#include <string>

class UNIT;
class ZOLTCore;
class ZOLTPendingWrites;

std::string ZOLTJournalPath(const std::string& path);

// Writes the held records into the file `path`, open as descriptor `fd`.
// On failure the file gets its old content back (when even that fails it
// keeps its journal, which the next open plays back) and error 1811 is
// raised.
void CommitWithJournal(const std::string& path, int fd, const ZOLTPendingWrites& pending);

// Writes the records a save of the engine's file held. A disk file gets
// them through its journal (CommitWithJournal), so that it holds its old
// content or its new one whatever stops the save; another device has no
// crash to survive and gets them in place. Error 1811 on failure.
void CommitHeldWrites(ZOLTCore& engine, const ZOLTPendingWrites& pending);

// Plays back the journal an interrupted save left beside the unit's file,
// before anything of the file is read; a save still running in another
// process is waited for. Error 1858 when a journal needs playing back and
// cannot be. Units not on disk files have no journal.
void RestoreInterruptedSave(UNIT* unit);
