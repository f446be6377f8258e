#pragma once
// A real X server (Xvfb) with a window manager (openbox) on a display no one
// uses, for tests of what the desktop asks of the program's windows; wmctrl
// asks it as a user's close button does. Stopped when the object goes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace corvane::test {

class X11Desktop {
public:
    X11Desktop() = default;
    ~X11Desktop()
    {
        for (QProcess *process : {&windowManager_, &server_}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(5000)) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
    X11Desktop(const X11Desktop &) = delete;
    X11Desktop &operator=(const X11Desktop &) = delete;

    // Starts the server and the window manager; the reason when it cannot.
    std::optional<QString> start()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            return QStringLiteral("no X server binary (Xvfb) on this system");
        for (const char *tool : {"openbox", "wmctrl"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                return QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool));
        if (!home_.isValid())
            return QStringLiteral("no temporary folder");
        // The server picks a free display and writes its number.
        server_.start(server, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"),
                               QStringLiteral("tcp")});
        if (!waitUntil(
                [&] {
                    server_.waitForReadyRead(50);
                    return server_.canReadLine() || server_.state() == QProcess::NotRunning;
                },
                kStartLimit))
            return QStringLiteral("Xvfb did not start");
        const QString number = QString::fromLatin1(server_.readLine()).trimmed();
        if (number.isEmpty())
            return QStringLiteral("Xvfb gave no display: %1").arg(QString::fromLocal8Bit(server_.readAllStandardError()));
        display_ = QLatin1Char(':') + number;
        windowManager_.setProcessEnvironment(environment());
        // A window manager that gave up on a display not quite ready yet is
        // started again.
        int starts = 0;
        if (!waitUntil(
                [&] {
                    if (windowManager_.state() == QProcess::NotRunning && starts < 5) {
                        ++starts;
                        windowManager_.start(QStringLiteral("openbox"), {});
                        windowManager_.waitForStarted(5000);
                    }
                    return tool(QStringLiteral("wmctrl"), {QStringLiteral("-m")});
                },
                kStartLimit))
            return QStringLiteral("openbox did not take the display %1 (started %2 times): %3")
                .arg(display_)
                .arg(starts)
                .arg(QString::fromLocal8Bit(windowManager_.readAllStandardError()));
        return std::nullopt;
    }

    // The environment of a program on this desktop: its display, the X11
    // platform, and a home of its own.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home_.path() + QStringLiteral("/cache"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        // On a real display the system's D-Bus library keeps a buffer to the
        // program's end; a sanitized build's leak check is about our code.
        const QString suppressions = home_.path() + QStringLiteral("/leaks.supp");
        QFile file(suppressions);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write("leak:libdbus-1.so\n");
        const QString leakOptions = env.value(QStringLiteral("LSAN_OPTIONS"));
        env.insert(QStringLiteral("LSAN_OPTIONS"), (leakOptions.isEmpty() ? QString() : leakOptions + QLatin1Char(':'))
                                                       + QStringLiteral("suppressions=") + suppressions);
        return env;
    }

    // Runs a tool on the display; true when it succeeds.
    bool tool(const QString &program, const QStringList &arguments, QString *output = nullptr) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit)
            return false;
        if (output)
            *output = QString::fromLocal8Bit(process.readAllStandardOutput());
        return process.exitCode() == 0;
    }

    // Whether a window with this title is managed.
    bool hasWindow(const QString &title) const
    {
        QString list;
        return tool(QStringLiteral("wmctrl"), {QStringLiteral("-l")}, &list) && list.contains(title);
    }

    // The window manager asks the window to close, as its close button does.
    bool close(const QString &title) const
    {
        return tool(QStringLiteral("wmctrl"), {QStringLiteral("-F"), QStringLiteral("-c"), title});
    }

    // Waits for `done`, looking every few milliseconds, at most `limit`.
    static bool waitUntil(const std::function<bool()> &done,
                          std::chrono::milliseconds limit = std::chrono::seconds(20))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

private:
    // A loaded machine (a parallel test run, a build beside it) can take long
    // to start an X server and a window manager.
    static constexpr std::chrono::seconds kStartLimit{60};

    QTemporaryDir home_;
    QProcess server_;
    QProcess windowManager_;
    QString display_;
};

} // namespace corvane::test
