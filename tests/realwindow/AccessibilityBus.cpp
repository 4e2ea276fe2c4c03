// The accessibility bus: its start, and dbus-monitor's record of it.
#include "AccessibilityBus.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

namespace realwindow {

// Fails if gdbus fails or its answer holds no quoted text. The address is written only on success,
// so a caller's string stays as it was otherwise.
testing::AssertionResult StartAccessibilityBus(QString *address)
{
    const QStringList call{QStringLiteral("call"),          QStringLiteral("--session"),
                           QStringLiteral("--dest"),        QStringLiteral("org.a11y.Bus"),
                           QStringLiteral("--object-path"), QStringLiteral("/org/a11y/bus"),
                           QStringLiteral("--method"),      QStringLiteral("org.a11y.Bus.GetAddress")};
    const ToolResult bus = RunTool(QStringLiteral("gdbus"), call);
    if (!bus.ok())
        return testing::AssertionFailure() << bus.describe(QStringLiteral("gdbus"), call).toStdString();
    // gdbus answers "('unix:path=...,guid=...',)".
    const QString answer = QString::fromUtf8(bus.out);
    const qsizetype open = answer.indexOf(QLatin1Char('\''));
    const qsizetype close = answer.lastIndexOf(QLatin1Char('\''));
    // The second test also covers an answer with a single quote, where both searches find the same
    // place, and an empty pair of quotes only passes on an empty address.
    if (open < 0 || close <= open)
        return testing::AssertionFailure() << "no address in gdbus's answer: " << answer.toStdString();
    if (address)
        *address = answer.mid(open + 1, close - open - 1);
    return testing::AssertionSuccess();
}

struct AccessibilityBusTraffic::Monitor {
    // The file dbus-monitor writes.
    QString record() const { return folder.filePath(QStringLiteral("bus.txt")); }
    // Reads the whole record anew at each call. A file that cannot be opened yet reads as empty,
    // which start() takes as not listening yet.
    QByteArray written() const
    {
        QFile file(record());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Declared before the process, so destroyed after it: the folder is removed only once nothing
    // writes there.
    QTemporaryDir folder;
    QProcess process;
};

AccessibilityBusTraffic::AccessibilityBusTraffic()
    : monitor_(std::make_unique<Monitor>())
{
}

AccessibilityBusTraffic::~AccessibilityBusTraffic()
{
    StopProcess(monitor_->process);
}

QString AccessibilityBusTraffic::folder() const
{
    return monitor_->folder.path();
}

testing::AssertionResult AccessibilityBusTraffic::start()
{
    QString address;
    if (testing::AssertionResult started = StartAccessibilityBus(&address); !started)
        return started;
    if (!monitor_->folder.isValid())
        return testing::AssertionFailure() << "cannot make a temporary directory";
    // The folder is watched before dbus-monitor starts, so that its first writes cannot slip by
    // between the start and the wait.
    ChangeWatch changes;
    changes.watchFolder(folder());
    monitor_->process.setStandardOutputFile(monitor_->record());
    monitor_->process.setStandardErrorFile(QProcess::nullDevice());
    monitor_->process.start(QStringLiteral("dbus-monitor"), {QStringLiteral("--address"), address});
    if (!monitor_->process.waitForStarted(kDeadlineMs))
        return testing::AssertionFailure() << "cannot start dbus-monitor";
    changes.watchProcess(monitor_->process.processId());
    // It listens once the bus has told it that it became a monitor (the
    // bus takes its unique name back: "NameLost").
    const QDeadlineTimer deadline(kDeadlineMs);
    // The record is read before each wait, so a line that is already there needs no further
    // change. waitForFinished(0) does not wait, it only asks whether the process has ended. One
    // deadline covers all rounds; it does not begin again with each change.
    while (!monitor_->written().contains("member=NameLost")) {
        if (monitor_->process.waitForFinished(0) || !changes.wait(deadline))
            return testing::AssertionFailure() << "dbus-monitor did not listen on " << address.toStdString() << ": "
                                               << monitor_->written().toStdString();
    }
    return testing::AssertionSuccess();
}

} // namespace realwindow
