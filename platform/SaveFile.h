// Replacing a file in the working directory so that it is never left half
// written and a save cut short leaves nothing behind: the bytes go to a new
// file beside it that has no name while it is written (Linux's O_TMPFILE;
// under a temporary name where the file system has no unnamed files), which
// is then renamed over the file. A symbolic link of that name is replaced,
// never followed.
#pragma once

#include <QString>

#include <string_view>

namespace platform {

struct SaveResult {
    enum class Status { Saved, CannotCreate, ShortWrite };
    Status status = Status::Saved;
    QString systemError; // the operating system's description, when it gave one
    bool ok() const { return status == Status::Saved; }
};

// Replaces the file `name` (a plain name, no directory) in the process's
// working directory with `bytes`. The name is resolved by the system against
// the working directory itself, never against its path spelt out as text:
// in a removed directory the save fails, in a directory whose path is too
// long to spell or not valid in the locale's encoding it works.
// Only the moment between naming the whole new file and renaming it (two
// calls of the system, no disk to wait for) shows a temporary name, the
// file's name and six letters or digits; the program ended by SIGKILL there,
// or a file system without unnamed files, can leave one. Files of such names
// that were there before are left alone: nothing tells whose they are.
// An existing file that the user may not write is left alone (CannotCreate,
// permission denied); a file that is replaced keeps its mode, and its owner
// and group where the user may set them. A write past a file size limit is
// a ShortWrite once the program ignores the limit's signal (see
// startup::PrepareApplication).
SaveResult ReplaceFileInWorkingDirectory(const char *name, std::string_view bytes);

// The full path of `name` in the working directory, for messages: as well
// as it can be named when the directory has been removed or its path is
// longer than the system names.
QString WorkingDirectoryPath(const char *name);

// The operating system's text for an error number, without trailing blanks,
// line breaks and periods.
QString SystemErrorText(int error);

} // namespace platform
