// The system's font configuration loaded while the program connects to its
// display, so that the fonts of its first picture do not wait for it.
#pragma once

#include <thread>

namespace startup {

// Loads fontconfig's configuration and font list (FcInit) on a thread of
// its own from construction on, and waits for it in finish() (or on
// destruction). Qt's font database (its fontconfig database, on X11 and
// Wayland alike) calls FcInit before it reads the fonts, which then finds
// them loaded and returns at once; FcInit loads them once a process (a
// second caller that comes while the first loads loads a copy and throws
// it away: finish() before the first font is asked for). Loading them
// takes about as long as the program's start up to its first font (the
// display's screen measured, the application object made), which so runs
// beside it. Make it after the signals are held (TerminationSignals), so
// that the thread holds them too.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    // Waits until the configuration is loaded.
    void finish();

private:
    std::thread loader_;
};

} // namespace startup
