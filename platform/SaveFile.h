// Replacing a file's contents so that it is never left half written: the
// bytes go to a new temporary file beside it, which is then renamed over
// the file. A symbolic link of that name is replaced, never followed.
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

SaveResult ReplaceFile(const QString &path, std::string_view bytes);

// The operating system's text for an error number, without trailing blanks,
// line breaks and periods.
QString SystemErrorText(int error);

} // namespace platform
