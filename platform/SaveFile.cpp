#include "platform/SaveFile.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

    // Relative names throughout: they resolve against the working directory
    // itself, whatever its path.
    QByteArray temporary = QByteArray(name) + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return {SaveResult::Status::CannotCreate, SystemErrorText(errno)};
    takeOverAttributes(fd, replacesFile ? &existing : nullptr);

    std::size_t written = 0;
    int writeError = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            writeError = n < 0 ? errno : ENOSPC;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    if (writeError == 0 && ::fsync(fd) != 0)
        writeError = errno;
    if (::close(fd) != 0 && writeError == 0)
        writeError = errno;
    if (writeError != 0) {
        ::unlink(temporary.constData());
        return {SaveResult::Status::ShortWrite, SystemErrorText(writeError)};
    }
    if (::rename(temporary.constData(), name) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return {SaveResult::Status::CannotCreate, SystemErrorText(error)};
    }
    return {};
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
