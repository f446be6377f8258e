// The manual join page with a big text file, against the editor component's
// own floor: the time the document view takes to receive the same text in one
// call (SCI_APPENDTEXT of the whole UTF-8 text).
//
//   bench_manualjoin [MB, default 50] [folder, default /var/tmp] [rounds, default 3]
//
// Writes a file of 80-character lines with CR LF breaks, then times, each in a
// fresh process with a fresh window (offscreen, the dialogs answered by the
// program): the floor (also once with the caret moved to the end of the text
// after it, for comparison), "Add File to the end" and "Add File at Cursor" into an
// empty document through the page's buttons, and "Save File" of the document
// that two adds to the end made (twice the file). Each timing ends after the
// view has repainted. Prints the median of the rounds, each add as a ratio to
// the floor, and the peak memory of each process during the timed step, also
// as a multiple of the file's size. Goals: each add at most 1.5 x the floor and
// at most 1.5 s, peak memory at most 5 x the file, "Save File" at most 0.5 s.
#include "app/Unit1.h"
#include "answering_dialogs.h"
#include "process_usage.h"
#include "manualjoin/editorview.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Lines of exactly 80 characters (words and blanks), CR LF after each, up to
// `size` bytes. Returns the number of lines.
int64_t writeTestFile(const QString &path, int64_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    std::mt19937_64 random(12);
    QByteArray line(82, ' ');
    line[80] = '\r';
    line[81] = '\n';
    int64_t written = 0;
    int64_t lines = 0;
    while (written + line.size() <= size) {
        for (int i = 0; i < 80; ++i)
            line[i] = random() % 6 == 0 ? ' ' : char('a' + random() % 26);
        file.write(line);
        written += line.size();
        ++lines;
    }
    return lines;
}

// ---- One measurement, in its own process ----

struct Measured {
    double seconds = 0;
    double cpu = 0;       // CPU seconds of the step, steadier on a busy machine
    int64_t peak = 0;     // resident bytes at the peak of the timed step
    int64_t baseline = 0; // resident bytes just before it
};

void repaintNow(corvane::EditorView &view)
{
    QCoreApplication::processEvents();
    view.component()->viewport()->repaint();
}

Measured measureOne(const QString &what, const QString &file, const QString &target)
{
    corvane::bench::AnsweringDialogs dialogs(file);
    TForm1 form(dialogs);
    form.resize(1024, 700);
    form.show();
    form.ManualJoinTextFiles1Click();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    corvane::EditorView &document = *form.SynEdit3;

    QByteArray text;
    std::function<void()> step;
    if (what.startsWith(QLatin1String("floor"))) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file));
        text = in.readAll(); // CR LF and ASCII: already the component's form
        const bool caretToEnd = what == QLatin1String("floor-caret-at-end");
        step = [&, caretToEnd] {
            QsciScintilla *editor = document.component();
            editor->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<uintptr_t>(text.size()),
                                  text.constData());
            if (caretToEnd)
                editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        };
    } else if (what == QLatin1String("end")) {
        step = [&] { form.BitBtn30->click(); };
    } else if (what == QLatin1String("cursor")) {
        step = [&] { form.BitBtn28->click(); };
    } else if (what == QLatin1String("save")) {
        for (int i = 0; i < 2; ++i)
            form.BitBtn30->click();
        repaintNow(document);
        dialogs.answerFilesWith(target);
        step = [&] { form.BitBtn29->click(); };
    } else {
        qFatal("unknown measurement %s", qPrintable(what));
    }

    Measured m;
    m.baseline = corvane::bench::residentBytes();
    corvane::bench::resetPeakResident();
    const double cpuBefore = corvane::bench::cpuSeconds();
    const auto start = Clock::now();
    step();
    repaintNow(document);
    m.seconds = secondsSince(start);
    m.cpu = corvane::bench::cpuSeconds() - cpuBefore;
    m.peak = corvane::bench::peakResidentBytes();
    return m;
}

int runChild(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString what = QString::fromLocal8Bit(argv[2]);
    const QString file = QString::fromLocal8Bit(argv[3]);
    const QString target = argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString();
    const Measured m = measureOne(what, file, target);
    std::printf("%.6f %.6f %lld %lld\n", m.seconds, m.cpu, (long long)m.peak, (long long)m.baseline);
    return 0;
}

// ---- The driver ----

Measured runInChild(const QString &what, const QString &file, const QString &target)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), what, file, target});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        qFatal("the measurement %s failed", qPrintable(what));
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() != 4)
        qFatal("the measurement %s printed no result", qPrintable(what));
    return {fields[0].toDouble(), fields[1].toDouble(), fields[2].toLongLong(), fields[3].toLongLong()};
}

template <typename T> T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QByteArray loadAverage()
{
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    return loadavg.open(QIODevice::ReadOnly) ? loadavg.readAll().trimmed() : QByteArray("?");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc > 3 && QByteArray(argv[1]) == "--one")
        return runChild(argc, argv);

    QCoreApplication app(argc, argv);
    const int64_t megabytes = argc > 1 ? QByteArray(argv[1]).toLongLong() : 50;
    const QString base = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("/var/tmp");
    const int rounds = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 3;
    const int64_t size = megabytes * 1000 * 1000;

    QTemporaryDir dir(base + QStringLiteral("/bench_manualjoin-XXXXXX"));
    if (!dir.isValid())
        qFatal("cannot make a folder in %s", qPrintable(base));
    const QString file = dir.filePath(QStringLiteral("lines.txt"));
    const QString target = dir.filePath(QStringLiteral("joined.txt"));
    const int64_t lines = writeTestFile(file, size);
    const int64_t fileSize = QFileInfo(file).size();
    std::printf("file:          %s, %lld bytes, %lld lines of 80 characters, CR LF\n", qPrintable(file),
                (long long)fileSize, (long long)lines);
    std::printf("load average:  %s (before)\n", loadAverage().constData());

    const char *const kinds[] = {"floor", "floor-caret-at-end", "end", "cursor", "save"};
    std::map<QString, std::vector<Measured>> results;
    for (int round = 0; round < rounds; ++round)
        for (const char *kind : kinds) {
            results[kind].push_back(runInChild(QString::fromLatin1(kind), file, target));
            QFile::remove(target);
        }

    auto medianOf = [&](const char *kind, auto field) {
        std::vector<double> values;
        for (const Measured &m : results[kind])
            values.push_back(double(field(m)));
        return median(values);
    };
    auto seconds = [&](const char *kind) { return medianOf(kind, [](const Measured &m) { return m.seconds; }); };
    auto cpu = [&](const char *kind) { return medianOf(kind, [](const Measured &m) { return m.cpu; }); };
    auto peak = [&](const char *kind) { return medianOf(kind, [](const Measured &m) { return m.peak; }); };
    auto all = [&](const char *kind) {
        QByteArray list;
        for (const Measured &m : results[kind])
            list += QByteArray::number(m.seconds, 'f', 3) + ' ';
        return list.trimmed();
    };
    const double mib = 1048576.0;
    std::printf("load average:  %s (after)\n", loadAverage().constData());
    std::printf("medians of %d rounds: wall seconds (each round's in brackets), CPU seconds, peak memory\n", rounds);
    std::printf("%-38s %.3f s [%s]  CPU %.3f s  peak %.0f MiB = %.2f x file\n",
                "floor, SCI_APPENDTEXT of the text:", seconds("floor"), all("floor").constData(), cpu("floor"),
                peak("floor") / mib, peak("floor") / fileSize);
    // Not the floor, for reading the adds, which end with the caret after
    // the last line: the same with the caret moved there.
    std::printf("%-38s %.3f s [%s]  CPU %.3f s\n", "(the same, then the caret to the end)",
                seconds("floor-caret-at-end"), all("floor-caret-at-end").constData(), cpu("floor-caret-at-end"));
    for (const char *kind : {"end", "cursor"}) {
        std::printf("%-38s %.3f s [%s] = %.2f x floor  CPU %.3f s = %.2f x floor  peak %.0f MiB = %.2f x file "
                    "(%.0f MiB before)\n",
                    kind == QByteArray("end") ? "\"Add File to the end\":" : "\"Add File at Cursor\":", seconds(kind),
                    all(kind).constData(), seconds(kind) / seconds("floor"), cpu(kind), cpu(kind) / cpu("floor"),
                    peak(kind) / mib, peak(kind) / fileSize, results[kind][0].baseline / mib);
    }
    std::printf("%-38s %.3f s [%s]  CPU %.3f s  peak %.0f MiB  (a document of %lld bytes, saved as UTF-16)\n",
                "\"Save File\":", seconds("save"), all("save").constData(), cpu("save"), peak("save") / mib,
                (long long)(2 * fileSize));
    std::printf("goals: adds <= 1.5 x floor and <= 1.5 s, peak <= 5 x file, save <= 0.5 s\n");
    return 0;
}
