#pragma once
// Small pieces the benchmark programs share: the process's memory as Linux
// reports it, and a dialog service that answers file dialogs with files given
// in advance.
#include "platform/dialogservice.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <deque>

namespace corvane::bench {

// A field of /proc/self/status in bytes ("VmHWM:", "VmRSS:"), or -1.
inline int64_t processStatusBytes(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// Peak resident memory of this process in bytes.
inline int64_t peakResidentBytes() { return processStatusBytes("VmHWM:"); }
inline int64_t residentBytes() { return processStatusBytes("VmRSS:"); }

// CPU seconds this process has used.
inline double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

// Starts the peak over from the memory resident now.
inline bool resetPeakResident()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// Answers each file dialog with the next file given; a dialog with none left
// is cancelled. Messages and failure reports are printed.
class ChosenFileDialogs : public DialogService {
public:
    void choose(const QString &file) { files_.push_back(file); }

    Answer message(MessageForm, const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return Answer::No;
    }
    void failureReport(const QString &text) override { std::fprintf(stderr, "failure: %s\n", qPrintable(text)); }
    bool execute(FileDialog &dialog) override
    {
        if (files_.empty())
            return false;
        dialog.fileName = files_.front();
        dialog.files = QStringList{files_.front()};
        files_.pop_front();
        return true;
    }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    void openFolder(const QString &) override {}
    int execModal(QObject &) override { return 0; }

private:
    std::deque<QString> files_;
};

} // namespace corvane::bench
