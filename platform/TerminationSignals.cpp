#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The signals taken over: those not ignored when the program started.
sigset_t TakenSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kTerminationSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN)
            sigaddset(&set, signal);
    }
    return set;
}

} // namespace

TerminationSignals::TerminationSignals()
{
    const sigset_t taken = TakenSignals();
    if (::pthread_sigmask(SIG_BLOCK, &taken, nullptr) != 0)
        return;
    descriptor_ = ::signalfd(-1, &taken, SFD_NONBLOCK | SFD_CLOEXEC);
    // With nothing to read them from they would be lost: they end the
    // program as before.
    if (descriptor_ < 0)
        ::pthread_sigmask(SIG_UNBLOCK, &taken, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (descriptor_ < 0)
        return;
    if (received_ == 0)
        received_ = readSignal();
    ::close(descriptor_);
    // The signals keep their default action all along, only held: the
    // first one raised again waits until they are let through, and then
    // ends the process as it would have at once.
    if (received_ != 0)
        std::raise(received_);
    const sigset_t taken = TakenSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &taken, nullptr);
}

void TerminationSignals::listen(std::function<void()> request)
{
    if (descriptor_ < 0 || !QCoreApplication::instance())
        return;
    // Goes with the application object, and with it the event loop it
    // needs.
    auto *notifier = new QSocketNotifier(descriptor_, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [this, request = std::move(request)] {
                         while (const int signal = readSignal()) {
                             if (received_ == 0)
                                 received_ = signal;
                             request();
                         }
                     });
}

int TerminationSignals::readSignal()
{
    signalfd_siginfo info {};
    if (::read(descriptor_, &info, sizeof info) != static_cast<ssize_t>(sizeof info))
        return 0;
    return static_cast<int>(info.ssi_signo);
}

} // namespace platform
