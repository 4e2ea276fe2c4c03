// The signals that ask a program to end (SIGTERM, SIGINT, SIGHUP) as events
// of the program's own event loop. They are held from the start, so none
// ends the program in the middle of what it does (a save among them):
// each one is read from a descriptor (signalfd) that the event loop watches,
// and asks the program to end as the user would. Once everything made after
// this is gone, the program ends by the first of them, as its parent and a
// shell expect of a program that a signal has ended.
#pragma once

#include <functional>

namespace platform {

class TerminationSignals {
public:
    // Holds the signals from now on. Make this before any thread starts
    // (the application object starts some): threads take over the signals
    // their creator holds, and one that did not hold them would be ended by
    // them. A signal the program was started ignoring (nohup) stays ignored.
    TerminationSignals();
    // When one of the signals came (or is waiting still): ends the process
    // by it, as if it had not been held. Otherwise lets the signals through
    // again and the process goes on.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // Once the application object exists: calls `request` on the event
    // loop for each signal that comes, and for those that came since this
    // was made, for as long as the application object lives.
    void listen(std::function<void()> request);

private:
    int readSignal();

    int descriptor_ = -1;
    int received_ = 0; // the first signal read, or 0
};

} // namespace platform
