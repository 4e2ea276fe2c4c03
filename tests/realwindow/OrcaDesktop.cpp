#include "OrcaDesktop.h"

#include "AccessibilityBus.h"
#include "Desktop.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

namespace realwindow {

namespace {

QByteArray ReadLog(const QString &path)
{
QFile file(path);
return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

testing::AssertionResult Run(const QString &program, const QStringList &arguments)
{
    const ToolResult result = RunTool(program, arguments);
    return result.ok() ? testing::AssertionSuccess()
                       : testing::AssertionFailure() << result.describe(program, arguments).toStdString();
}

} // namespace

const OrcaRelease &InstalledOrca()
{
    static const OrcaRelease installed = [] {
        OrcaRelease w;
        const ToolResult version = RunTool(QStringLiteral("orca"), {QStringLiteral("--version")});
        static const QRegularExpression number(QStringLiteral("(\\d+)\\.\\d+"));
        if (const QRegularExpressionMatch match = number.match(QString::fromUtf8(version.out)); match.hasMatch())
            w.major = match.captured(1).toInt();
        // Orca 48 renamed the start of its event loop.
        w.listening = w.major >= 48 ? "ORCA: Starting Atspi main event loop" : "ORCA: Starting registry";
        if (w.major >= 48) {
            w.eventQueued = "EVENT MANAGER: Queued ";
            w.eventFinished = QRegularExpression(QStringLiteral("^\\^{5} FINISHED PRIORITY-"),
                                                 QRegularExpression::MultilineOption);
            w.replaceAlarm = "INFO: Timeout cleaning up";
        }
        if (w.major >= 51) {
            // Orca 51 keeps its settings in GSettings, one schema per
            // part of it, at the default profile's paths.
            w.settings = {{QStringLiteral("org.gnome.Orca.Speech:/org/gnome/orca/default/speech/"),
                           QStringLiteral("enable"), QStringLiteral("true")},
                          {QStringLiteral("org.gnome.Orca.TypingEcho:/org/gnome/orca/default/typing-echo/"),
                           QStringLiteral("key-echo"), QStringLiteral("false")}};
            // It marks a finished event with its priority's name
            // ("FINISHED LOW -PRIORITY OBJECT EVENT").
            w.eventFinished = QRegularExpression(QStringLiteral("^\\^{5} FINISHED \\w+ -PRIORITY OBJECT EVENT "),
                                                 QRegularExpression::MultilineOption);
        } else {
            w.options = {QStringLiteral("--enable"), QStringLiteral("speech"), QStringLiteral("--disable"),
                         QStringLiteral("key-echo"), QStringLiteral("--user-prefs"), QStringLiteral("{prefs}")};
        }
        return w;
    }();
    return installed;
}

ScreenReaderDesktop::~ScreenReaderDesktop()
{
    stop();
    for (const auto &[variable, value] : replaced_)
        if (value.isNull())
            qunsetenv(variable);
        else
            qputenv(variable, value);
}

testing::AssertionResult ScreenReaderDesktop::start()
{
    if (!folder_.isValid())
        return testing::AssertionFailure() << "cannot make a temporary folder";
    // Orca 51 keeps files of its own (its customizations, sounds,
    // extensions) in the data folder.
    const std::pair<const char *, const char *> places[] = {{"XDG_CONFIG_HOME", "config"},
                                                            {"XDG_CACHE_HOME", "cache"},
                                                            {"XDG_DATA_HOME", "data"},
                                                            {"XDG_RUNTIME_DIR", "runtime"}};
    QStringList activation;
    for (const auto &[variable, folder] : places) {
        const QString path = folder_.filePath(QString::fromLatin1(folder));
        if (!QDir().mkpath(path)
            || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return testing::AssertionFailure() << "cannot make " << path.toStdString();
        replaced_.emplace_back(variable, qgetenv(variable));
        qputenv(variable, QFile::encodeName(path));
        activation << QStringLiteral("'%1': '%2'").arg(QString::fromLatin1(variable), path);
    }
    // Speech is on, for Orca 48 logs only the sentences it would send
    // to a speech server (messages and announcements not at all with
    // speech off); but no speech server runs: speech-dispatcher's
    // client is sent to a socket where none listens and finds no
    // program to start one, so Orca has no server and logs every
    // sentence instead.
    const std::pair<const char *, QString> speech[] = {
        {"SPEECHD_ADDRESS", QStringLiteral("unix_socket:") + folder_.filePath(QStringLiteral("no-speech-dispatcher"))},
        {"SPEECHD_CMD", folder_.filePath(QStringLiteral("no-speech-dispatcher-program"))}};
    for (const auto &[variable, value] : speech) {
        replaced_.emplace_back(variable, qgetenv(variable));
        qputenv(variable, QFile::encodeName(value));
    }
    if (testing::AssertionResult done = Run(QStringLiteral("gdbus"),
                                            {QStringLiteral("call"), QStringLiteral("--session"),
                                             QStringLiteral("--dest"), QStringLiteral("org.freedesktop.DBus"),
                                             QStringLiteral("--object-path"), QStringLiteral("/org/freedesktop/DBus"),
                                             QStringLiteral("--method"),
                                             QStringLiteral("org.freedesktop.DBus.UpdateActivationEnvironment"),
                                             QLatin1Char('{') + activation.join(QStringLiteral(", ")) + QLatin1Char('}')});
        !done)
        return done;
    // As the desktop's accessibility settings do when a screen reader is
    // switched on.
    if (testing::AssertionResult done = Run(QStringLiteral("gsettings"),
                                            {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.a11y.applications"),
                                             QStringLiteral("screen-reader-enabled"), QStringLiteral("true")});
        !done)
        return done;
    if (InstalledOrca().major == 0)
        return testing::AssertionFailure() << "cannot read Orca's version from orca --version";
    // Orca's own settings, where it reads them from GSettings.
    for (const QStringList &setting : InstalledOrca().settings)
        if (testing::AssertionResult done = Run(QStringLiteral("gsettings"), QStringList{QStringLiteral("set")} + setting);
            !done)
            return done;

    if (testing::AssertionResult started = StartWindowManager(windowManager_); !started)
        return started;

    if (testing::AssertionResult started = StartAccessibilityBus(); !started)
        return started;

    // Orca writes its debug log through a buffer of its own, so that a
    // file holds a sentence only once more has followed; to a terminal
    // it writes line by line. So it runs in one (util-linux's script),
    // its debug log being the terminal, whose transcript is the log.
    // The command is a line for the shell; the folder's name is quoted.
    QStringList orca{QStringLiteral("orca"), QStringLiteral("--replace")};
    for (const QString &option : InstalledOrca().options)
        orca << (option == QStringLiteral("{prefs}")
                     ? QLatin1Char('\'') + folder_.filePath(QStringLiteral("orca")) + QLatin1Char('\'')
                     : option);
    orca << QStringLiteral("--debug-file=/dev/tty");
    orca_.setStandardInputFile(QProcess::nullDevice());
    orca_.setStandardOutputFile(QProcess::nullDevice());
    orca_.setStandardErrorFile(QProcess::nullDevice());
    // Orca's log grows, or it ends.
    ChangeWatch changes;
    changes.watchFolder(folder_.path());
    orca_.start(QStringLiteral("script"), {QStringLiteral("--quiet"), QStringLiteral("--flush"),
                                           QStringLiteral("--command"), orca.join(QLatin1Char(' ')), logPath()});
    if (!orca_.waitForStarted(kDeadlineMs))
        return testing::AssertionFailure() << "cannot start orca under script";
    changes.watchProcess(orca_.processId());
    // Orca listens once it has started the accessibility registry's
    // event loop. Its --replace also sets an alarm for two seconds
    // after the start, whose handler writes to the debug log: fired
    // while Orca writes the log itself, it raises ("reentrant call
    // inside BufferedWriter") in the middle of the event in hand, which
    // then goes unsaid (a focus change silent). So the steps begin once
    // the alarm's line is in the log (where the alarm writes there).
    const QByteArray &alarm = InstalledOrca().replaceAlarm;
    const QDeadlineTimer deadline(kDeadlineMs);
    for (QByteArray log = ReadLog(logPath());
         !log.contains(InstalledOrca().listening) || (!alarm.isEmpty() && !log.contains(alarm));
         log = ReadLog(logPath())) {
        if (orca_.state() == QProcess::NotRunning || orca_.waitForFinished(0))
            return testing::AssertionFailure() << "orca ended: " << ReadLog(logPath()).right(2000).toStdString();
        if (deadline.hasExpired())
            return testing::AssertionFailure() << "orca did not start its registry within " << kDeadlineMs << " ms";
        changes.wait(deadline);
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult ScreenReaderDesktop::presentedAll() const
{
    const OrcaRelease &say = InstalledOrca();
    if (say.eventQueued.isEmpty())
        return testing::AssertionSuccess();
    const QByteArray log = ReadLog(logPath());
    const qsizetype queued = log.count(say.eventQueued);
    qsizetype finished = 0;
    for (auto matches = say.eventFinished.globalMatch(QString::fromUtf8(log)); matches.hasNext(); matches.next())
        ++finished;
    return queued == finished ? testing::AssertionSuccess()
                              : testing::AssertionFailure() << "Orca has presented " << finished << " of the "
                                                            << queued << " events queued";
}

void ScreenReaderDesktop::keepLog(const QString &path) const
{
    QFile::remove(path);
    QFile::copy(logPath(), path);
}

void ScreenReaderDesktop::stop()
{
    for (QProcess *process : {&orca_, &windowManager_})
        StopProcess(*process);
}

QStringList ScreenReaderDesktop::spoken() const
{
    static const QRegularExpression sentence(QStringLiteral("SPEECH OUTPUT: '(.*)' ?\\{'established'"));
    QStringList sentences;
    for (const QByteArray &line : ReadLog(logPath()).split('\n'))
        if (const QRegularExpressionMatch match = sentence.match(QString::fromUtf8(line)); match.hasMatch())
            sentences << match.captured(1);
    return sentences;
}

} // namespace realwindow
