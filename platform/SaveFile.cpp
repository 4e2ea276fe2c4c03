#include "platform/SaveFile.h"

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

QString SystemErrorText(int error)
{
    QString text = QString::fromLocal8Bit(std::strerror(error));
    while (!text.isEmpty() && (text.back().isSpace() || text.back() == QLatin1Char('.')))
        text.chop(1);
    return text;
}

namespace {

mode_t currentUmask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Gives the new file what the file it replaces had: owner and group where
// the user may set them (chown clears set-id bits, so it comes first), then
// the permission bits. A new name gets what a plain create would give it.
void takeOverAttributes(int fd, const struct stat *replaced)
{
    if (!replaced) {
        ::fchmod(fd, 0666 & ~currentUmask());
        return;
    }
    if (::fchown(fd, replaced->st_uid, replaced->st_gid) != 0 &&
        ::fchown(fd, static_cast<uid_t>(-1), replaced->st_gid) != 0) {
        // Neither could be taken over: the file keeps the user's own.
    }
    ::fchmod(fd, replaced->st_mode & 07777);
}

// The new file's bytes, written whole and flushed to the disk; the error
// number of what failed, else 0.
int WriteWholeFile(int fd, std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        written += static_cast<std::size_t>(n);
    }
    return ::fsync(fd) != 0 ? errno : 0;
}

// A name beside `name` that is free now, as mkostemp makes them: the name
// and six letters or digits.
QByteArray TemporaryNameFor(const char *name)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray temporary = QByteArray(name) + '.';
    for (int i = 0; i < 6; ++i)
        temporary += kLetters[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kLetters) - 1)];
    return temporary;
}

// Gives the unnamed file `fd` (O_TMPFILE) a temporary name beside `name`:
// the way open(2) documents, through its /proc/self/fd link. Empty where
// it cannot, with the error in `error`.
QByteArray NameUnnamedFile(int fd, const char *name, int *error)
{
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QByteArray temporary = TemporaryNameFor(name);
        if (::linkat(AT_FDCWD, link.constData(), AT_FDCWD, temporary.constData(), AT_SYMLINK_FOLLOW) == 0)
            return temporary;
        *error = errno;
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Renames the whole file at `temporary` over `name`; removes it if that
// fails.
SaveResult PutInPlace(const QByteArray &temporary, const char *name)
{
    if (::rename(temporary.constData(), name) == 0)
        return {};
    const int error = errno;
    ::unlink(temporary.constData());
    return {SaveResult::Status::CannotCreate, SystemErrorText(error)};
}

// The save through a file that no name points to while it is written
// (Linux's O_TMPFILE): a program ended meanwhile, by SIGKILL too, leaves
// nothing behind. It gets a temporary name only once it is whole, and that
// name is renamed over the file at once. None where no unnamed file can be
// made or named.
std::optional<SaveResult> SaveThroughUnnamedFile(const char *name, std::string_view bytes,
                                                 const struct stat *replaced)
{
    // Where none can be made, the named way is tried: the file system or the
    // kernel may have none (EOPNOTSUPP, EISDIR), and where the directory
    // is at fault the named way's errors are those users know (a removed
    // directory: "No such file or directory", where O_TMPFILE says EPERM).
    const int fd = ::openat(AT_FDCWD, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    takeOverAttributes(fd, replaced);
    int writeError = WriteWholeFile(fd, bytes);
    int nameError = 0;
    QByteArray temporary;
    if (writeError == 0)
        temporary = NameUnnamedFile(fd, name, &nameError);
    if (::close(fd) != 0 && writeError == 0)
        writeError = errno;
    if (writeError != 0) {
        if (!temporary.isEmpty())
            ::unlink(temporary.constData());
        return SaveResult{SaveResult::Status::ShortWrite, SystemErrorText(writeError)};
    }
    if (temporary.isEmpty()) {
        // No /proc to name it through: written again under a name.
        if (nameError != EEXIST)
            return std::nullopt;
        return SaveResult{SaveResult::Status::CannotCreate, SystemErrorText(nameError)};
    }
    return PutInPlace(temporary, name);
}

// The save through a file written under a temporary name beside `name`.
SaveResult SaveThroughNamedFile(const char *name, std::string_view bytes, const struct stat *replaced)
{
    QByteArray temporary = QByteArray(name) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return {SaveResult::Status::CannotCreate, SystemErrorText(errno)};
    takeOverAttributes(fd, replaced);
    int writeError = WriteWholeFile(fd, bytes);
    if (::close(fd) != 0 && writeError == 0)
        writeError = errno;
    if (writeError != 0) {
        ::unlink(temporary.constData());
        return {SaveResult::Status::ShortWrite, SystemErrorText(writeError)};
    }
    return PutInPlace(temporary, name);
}

} // namespace

SaveResult ReplaceFileInWorkingDirectory(const char *name, std::string_view bytes)
{
    // Replacing goes by the directory's rights, not the file's; a file the
    // user may not write must not be replaced behind its back.
    struct stat existing {};
    const bool replacesFile = ::fstatat(AT_FDCWD, name, &existing, AT_SYMLINK_NOFOLLOW) == 0
        && S_ISREG(existing.st_mode);
    if (replacesFile && ::faccessat(AT_FDCWD, name, W_OK, AT_EACCESS) != 0)
        return {SaveResult::Status::CannotCreate, SystemErrorText(errno)};
    const struct stat *replaced = replacesFile ? &existing : nullptr;

    // Relative names throughout: they resolve against the working directory
    // itself, whatever its path.
    if (std::optional<SaveResult> saved = SaveThroughUnnamedFile(name, bytes, replaced))
        return *saved;
    return SaveThroughNamedFile(name, bytes, replaced);
}

QString WorkingDirectoryPath(const char *name)
{
    QByteArray directory;
    if (char *cwd = ::getcwd(nullptr, 0)) {
        directory = cwd;
        std::free(cwd);
    } else {
        // Removed, or out of getcwd's reach: the kernel's own name for the
        // directory is the best there is.
        char link[PATH_MAX];
        const ssize_t n = ::readlink("/proc/self/cwd", link, sizeof link);
        if (n > 0 && static_cast<std::size_t>(n) < sizeof link) {
            directory = QByteArray(link, n);
            const QByteArray removed(" (deleted)");
            if (directory.endsWith(removed))
                directory.chop(removed.size());
        }
    }
    if (directory.isEmpty())
        return QFile::decodeName(name);
    if (!directory.endsWith('/'))
        directory += '/';
    return QFile::decodeName(directory + name);
}

} // namespace platform
