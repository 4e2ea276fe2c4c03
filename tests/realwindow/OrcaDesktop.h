// Orca, the GNOME desktop's screen reader, on a desktop of the test's own:
// the D-Bus session's activation environment and settings pointed at a
// folder of the desktop's, a window manager (so that a window can be
// activated), the accessibility bus, and Orca with its speech on, no
// speech server and every sentence it would speak written to its debug log
// as "SPEECH OUTPUT: '...'". It runs inside the suite's own D-Bus session
// (dbus-run-session) on the suite's X server. Nothing polls: Orca is ready
// once its log, in a watched folder, tells it listens.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace realwindow {

// How Orca is set up and what its debug log says, where its releases
// differ (Debian 12 has Orca 43, Debian 13 Orca 48, Debian testing Orca
// 51).
struct OrcaRelease {
    int major = 0; // Orca's version, as `orca --version` tells it

    // Its settings: speech on, key echo off. Orca 43 and 48 take them as
    // options, with a folder of preferences of the desktop's own (the
    // place "{prefs}" stands for); Orca 51 has no such options and reads
    // them from GSettings (each a schema with its path, a key, a value).
    QStringList options;
    std::vector<QStringList> settings;
    // The line of its debug log once it listens.
    QByteArray listening;
    // The line of its debug log for an event of the program's put in its
    // queue, and the start of the line for one presented (or dropped) in
    // full (a pattern); empty where they are not told apart.
    QByteArray eventQueued;
    QRegularExpression eventFinished;
    // The line the alarm of --replace writes to the debug log two seconds
    // after the start; Orca 43 writes it elsewhere (not in the log).
    QByteArray replaceAlarm;
};

// The Orca installed, read once.
const OrcaRelease &InstalledOrca();

// The desktop of a screen reader's user. Its settings, runtime files and
// Orca's preferences and log live in a folder of its own, so that nothing
// reaches the settings of the user who runs the tests: the variables that
// name them are set for this process, its children and the programs the
// D-Bus session starts on demand (dconf, the accessibility bus).
class ScreenReaderDesktop {
public:
    ScreenReaderDesktop() = default;
    ~ScreenReaderDesktop();
    ScreenReaderDesktop(const ScreenReaderDesktop &) = delete;
    ScreenReaderDesktop &operator=(const ScreenReaderDesktop &) = delete;

    // Sets the desktop up, starts the window manager, the accessibility
    // bus and Orca, and sleeps until Orca listens.
    testing::AssertionResult start();

    // Whether Orca has presented every event of the program's it has
    // queued. Orca 48 takes keys apart from the program's events: a key
    // pressed while it still works through the events of the step before
    // reaches the program first, and Orca then reads the program as the
    // key left it (the "Disks" field's selection already dropped when Orca
    // comes to the event that made it, so that the key's own drop goes
    // unsaid). Orca 43 takes keys into the same queue as the events, in
    // order: nothing to wait for.
    testing::AssertionResult presentedAll() const;

    // Keeps a copy of Orca's debug log so far, to read why a step failed.
    void keepLog(const QString &path) const;

    void stop();

    // Every sentence Orca has spoken so far, in order.
    QStringList spoken() const;

    // The folder of Orca's log, which grows as Orca speaks.
    QString logFolder() const { return folder_.path(); }

private:
    QString logPath() const { return folder_.filePath(QStringLiteral("orca-debug.log")); }

    QTemporaryDir folder_;
    // The variables set for this desktop, with their values before (null
    // where unset).
    std::vector<std::pair<const char *, QByteArray>> replaced_;
    QProcess windowManager_;
    QProcess orca_;
};

} // namespace realwindow
