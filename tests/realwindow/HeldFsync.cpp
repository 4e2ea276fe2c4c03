// A slow disk for the program under test, loaded with LD_PRELOAD: where
// HANOI_HELD_FSYNC_FOLDER names a folder, every fsync and fdatasync of a
// file in the program's working directory is held until the test lets it
// go. The held call makes the file "held" in that folder, then waits until
// a file "go" appears there (inotify; at most kHoldLimitSeconds), and only
// then asks the kernel to flush the file (syscall(2): the C library's
// function is this one).
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

constexpr const char *kFolderVariable = "HANOI_HELD_FSYNC_FOLDER";
constexpr const char *kHeldName = "held";
constexpr const char *kGoName = "go";
// A test that never lets go has failed; the program then goes on.
constexpr int kHoldLimitSeconds = 60;

std::string FolderOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Whether `fd` is a file in the working directory (one with no name yet
// included: its link reads "<folder>/#<inode> (deleted)").
bool InWorkingDirectory(int fd)
{
    char link[PATH_MAX];
    const std::string fdLink = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(fdLink.c_str(), link, sizeof link - 1);
    char cwd[PATH_MAX];
    if (n <= 0 || !::getcwd(cwd, sizeof cwd))
        return false;
    return FolderOf(std::string(link, static_cast<std::size_t>(n))) == cwd;
}

bool Exists(const std::string &path)
{
    return ::access(path.c_str(), F_OK) == 0;
}

void HoldUntilLetGo(const char *folder)
{
    const std::string base(folder);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, folder, IN_CREATE | IN_MOVED_TO) < 0) {
        if (watch >= 0)
            ::close(watch);
        return;
    }
    const int held = ::open((base + '/' + kHeldName).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (held >= 0)
        ::close(held);
    timespec start {};
    ::clock_gettime(CLOCK_MONOTONIC, &start);
    while (!Exists(base + '/' + kGoName)) {
        timespec now {};
        ::clock_gettime(CLOCK_MONOTONIC, &now);
        const long long leftMs = (start.tv_sec + kHoldLimitSeconds - now.tv_sec) * 1000LL
            - (now.tv_nsec - start.tv_nsec) / 1'000'000;
        if (leftMs <= 0)
            break;
        pollfd wait{watch, POLLIN, 0};
        if (::poll(&wait, 1, static_cast<int>(leftMs)) == 1) {
            char events[4096];
            if (::read(watch, events, sizeof events) < 0 && errno != EINTR)
                break;
        }
    }
    ::close(watch);
}

void HoldIfAsked(int fd)
{
    const int saved = errno;
    const char *folder = std::getenv(kFolderVariable);
    if (folder && *folder && InWorkingDirectory(fd))
        HoldUntilLetGo(folder);
    errno = saved;
}

} // namespace

extern "C" int fsync(int fd)
{
    HoldIfAsked(fd);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int fdatasync(int fd)
{
    HoldIfAsked(fd);
    return static_cast<int>(::syscall(SYS_fdatasync, fd));
}
