// The manual join page with big files, against the editor component's own
// floor: the time the document view takes to receive the same text in one
// call (SCI_APPENDTEXT of the whole UTF-8 text).
//
//   bench_manualjoin [MB, default 50] [folder, default /var/tmp] [rounds, default 3] [kinds, default all]
//
// Writes files of about that size: "text", 80-character lines with CR LF
// breaks (the editor takes its bytes as they are); "short", lines of 0 to 20
// characters with LF breaks (a record per line weighs); "binary", random
// bytes (Windows-1252, NUL characters: the warning is answered Yes, most
// characters take two or three bytes in the editor); "utf16", the text file
// in UTF-16 with a mark. Each measurement runs in a fresh process with a
// fresh window (offscreen, the dialogs answered by the program): the floor
// (on the text file), "Add File to the end" and "Add File at Cursor" into
// an empty document through the page's buttons, and "Save File" of the
// document that two adds of the text file to the end made. Each timing ends
// after the view has repainted. Prints the median of the rounds; each add as
// a ratio to the floor, its peak memory over the memory before it (also as
// a multiple of the file and of its text in the editor), what the page
// counts on for that add (manualjoin/addchecks.h), and the longest stretch
// the window went without taking events (and the most CPU time its thread
// spent in such a stretch: on a busy machine the rest of a long stretch is
// other programs' turn). Goals: an add of the text file at most 1.2 x the
// floor, of short lines 1.5 x, of binary and UTF-16 2 x, each peak at most
// 5 x the file and within what the page counts on, the window never more
// than 50 ms without taking events, "Save File" at most 0.5 s.
#include "app/Unit1.h"
#include "answering_dialogs.h"
#include "process_usage.h"
#include "manualjoin/addchecks.h"
#include "manualjoin/editortext.h"
#include "manualjoin/editorview.h"
#include "textcore/textfile.h"

#include <Qsci/qsciscintilla.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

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

// The files, each about `size` bytes.
void writeTextFile(const QString &path, int64_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    std::mt19937_64 random(12);
    QByteArray line(82, ' ');
    line[80] = '\r';
    line[81] = '\n';
    for (int64_t written = 0; written + line.size() <= size; written += line.size()) {
        for (int i = 0; i < 80; ++i)
            line[i] = random() % 6 == 0 ? ' ' : char('a' + random() % 26);
        file.write(line);
    }
}

void writeShortLinesFile(const QString &path, int64_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    std::mt19937_64 random(13);
    QByteArray block;
    while (block.size() < (4 << 20)) {
        const int length = int(random() % 21);
        for (int i = 0; i < length; ++i)
            block.append(char('a' + random() % 26));
        block.append('\n');
    }
    for (int64_t written = 0; written < size; written += block.size())
        file.write(block.left(std::min<int64_t>(block.size(), size - written)));
}

void writeBinaryFile(const QString &path, int64_t size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    std::mt19937_64 random(14);
    QByteArray block(1 << 20, '\0');
    for (int64_t written = 0; written < size; written += block.size()) {
        for (char &c : block)
            c = char(random());
        file.write(block.left(std::min<int64_t>(block.size(), size - written)));
    }
}

void writeUtf16File(const QString &path, const QString &textFile)
{
    QFile in(textFile);
    if (!in.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(textFile));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    file.write("\xFF\xFE", 2);
    while (!in.atEnd()) {
        const QByteArray piece = in.read(1 << 20);
        QByteArray wide(piece.size() * 2, '\0');
        for (qsizetype i = 0; i < piece.size(); ++i)
            wide[2 * i] = piece[i];
        file.write(wide);
    }
}

// ---- One measurement, in its own process ----

struct Measured {
    double seconds = 0;
    double cpu = 0;       // CPU seconds of the step, steadier on a busy machine
    int64_t peak = 0;     // resident bytes at the peak of the timed step
    int64_t baseline = 0; // resident bytes just before it
    double longestGap = 0; // ms the window went without taking events
    double longestWork = 0; // ms of its thread's CPU in one such stretch, at most
    int64_t countedOn = 0; // what the page counts on for the add
    int64_t textBytes = 0; // the file's text in the editor
};

void repaintNow(corvane::EditorView &view)
{
    QCoreApplication::processEvents();
    view.component()->viewport()->repaint();
}

Measured measureOne(const QString &what, const QString &file, const QString &target)
{
    corvane::bench::AnsweringDialogs dialogs(file);
    dialogs.answerYes(true); // a binary file is added all the same
    TForm1 form(dialogs);
    form.resize(1024, 700);
    form.show();
    form.ManualJoinTextFiles1Click();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    corvane::EditorView &document = *form.SynEdit3;

    Measured m;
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
    } else if (what == QLatin1String("end") || what == QLatin1String("cursor")) {
        const bool atCursor = what == QLatin1String("cursor");
        {
            corvane::EditorTextReader reader(corvane::readFileBytes(file));
            const corvane::EditorTextReader::Measure measure = reader.measure();
            corvane::AddSize size;
            size.fileBytes = QFileInfo(file).size();
            size.textBytes = measure.bytes;
            size.lines = measure.lines;
            size.undoable = atCursor;
            m.countedOn = corvane::memoryNeededToAdd(size);
            m.textBytes = measure.bytes;
        }
        QPushButton *button = atCursor ? form.BitBtn28 : form.BitBtn30;
        step = [button] { button->click(); };
    } else if (what == QLatin1String("save")) {
        for (int i = 0; i < 2; ++i)
            form.BitBtn30->click();
        repaintNow(document);
        dialogs.answerFilesWith(target);
        step = [&] { form.BitBtn29->click(); };
    } else {
        qFatal("unknown measurement %s", qPrintable(what));
    }

    // The window takes events whenever this timer fires.
    Clock::time_point lastEvents;
    Clock::duration longest{};
    double lastWork = 0;
    double longestWork = 0;
    const auto beatNow = [&] {
        longest = std::max(longest, Clock::now() - lastEvents);
        lastEvents = Clock::now();
        const double work = corvane::bench::threadCpuSeconds();
        longestWork = std::max(longestWork, work - lastWork);
        lastWork = work;
    };
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&beat, &QTimer::timeout, beatNow);
    beat.start(1);

    m.baseline = corvane::bench::residentBytes();
    corvane::bench::resetPeakResident();
    const double cpuBefore = corvane::bench::cpuSeconds();
    const auto start = Clock::now();
    lastEvents = start;
    lastWork = corvane::bench::threadCpuSeconds();
    step();
    beatNow();
    repaintNow(document);
    m.seconds = secondsSince(start);
    m.cpu = corvane::bench::cpuSeconds() - cpuBefore;
    m.peak = corvane::bench::peakResidentBytes();
    m.longestGap = std::chrono::duration<double, std::milli>(longest).count();
    m.longestWork = longestWork * 1000;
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
    std::printf("%.6f %.6f %lld %lld %.3f %lld %lld %.3f\n", m.seconds, m.cpu, (long long)m.peak, (long long)m.baseline,
                m.longestGap, (long long)m.countedOn, (long long)m.textBytes, m.longestWork);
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
    if (fields.size() != 8)
        qFatal("the measurement %s printed no result", qPrintable(what));
    return {fields[0].toDouble(),  fields[1].toDouble(),  fields[2].toLongLong(), fields[3].toLongLong(),
            fields[4].toDouble(), fields[7].toDouble(), fields[5].toLongLong(), fields[6].toLongLong()};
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
    const QStringList kinds = argc > 4 ? QString::fromLocal8Bit(argv[4]).split(',')
                                       : QStringList{"text", "short", "binary", "utf16"};
    const int64_t size = megabytes * 1000 * 1000;

    QTemporaryDir dir(base + QStringLiteral("/bench_manualjoin-XXXXXX"));
    if (!dir.isValid())
        qFatal("cannot make a folder in %s", qPrintable(base));
    std::map<QString, QString> files;
    files["text"] = dir.filePath(QStringLiteral("lines.txt"));
    writeTextFile(files["text"], size);
    if (kinds.contains("short"))
        writeShortLinesFile(files["short"] = dir.filePath(QStringLiteral("short.txt")), size);
    if (kinds.contains("binary"))
        writeBinaryFile(files["binary"] = dir.filePath(QStringLiteral("random.bin")), size);
    if (kinds.contains("utf16"))
        writeUtf16File(files["utf16"] = dir.filePath(QStringLiteral("utf16.txt")), files["text"]);
    const QString target = dir.filePath(QStringLiteral("joined.txt"));
    const double mib = 1048576.0;
    std::printf("files of about %lld bytes in %s\n", (long long)size, qPrintable(dir.path()));
    std::printf("load average:  %s (before)\n", loadAverage().constData());

    std::map<QString, std::vector<Measured>> results;
    auto run = [&](const QString &key, const QString &what, const QString &file) {
        for (int round = 0; round < rounds; ++round) {
            results[key].push_back(runInChild(what, file, target));
            QFile::remove(target);
        }
    };
    run("floor", "floor", files["text"]);
    run("floor-caret-at-end", "floor-caret-at-end", files["text"]);
    for (const QString &kind : kinds)
        for (const char *add : {"end", "cursor"})
            run(kind + '/' + add, QString::fromLatin1(add), files[kind]);
    run("save", "save", files["text"]);

    auto medianOf = [&](const QString &key, auto field) {
        std::vector<double> values;
        for (const Measured &m : results[key])
            values.push_back(double(field(m)));
        return median(values);
    };
    auto seconds = [&](const QString &key) { return medianOf(key, [](const Measured &m) { return m.seconds; }); };
    auto cpu = [&](const QString &key) { return medianOf(key, [](const Measured &m) { return m.cpu; }); };
    auto all = [&](const QString &key) {
        QByteArray list;
        for (const Measured &m : results[key])
            list += QByteArray::number(m.seconds, 'f', 3) + ' ';
        return list.trimmed();
    };
    std::printf("load average:  %s (after)\n", loadAverage().constData());
    std::printf("medians of %d rounds: wall seconds (each round's in brackets), CPU seconds\n", rounds);
    std::printf("%-40s %.3f s [%s]  CPU %.3f s\n", "floor, SCI_APPENDTEXT of the text file:", seconds("floor"),
                all("floor").constData(), cpu("floor"));
    // Not the floor, for reading the adds, which end with the caret after
    // the last line: the same with the caret moved there.
    std::printf("%-40s %.3f s [%s]  CPU %.3f s\n", "(the same, then the caret to the end)",
                seconds("floor-caret-at-end"), all("floor-caret-at-end").constData(), cpu("floor-caret-at-end"));
    bool peaksWithin = true;
    double longestGap = 0;
    double longestWork = 0;
    for (const QString &kind : kinds) {
        const int64_t fileSize = QFileInfo(files[kind]).size();
        for (const char *add : {"end", "cursor"}) {
            const QString key = kind + '/' + add;
            const Measured &first = results[key][0];
            const double grown = medianOf(key, [](const Measured &m) { return double(m.peak - m.baseline); });
            const double gap = medianOf(key, [](const Measured &m) { return m.longestGap; });
            const double work = medianOf(key, [](const Measured &m) { return m.longestWork; });
            for (const Measured &m : results[key]) {
                longestGap = std::max(longestGap, m.longestGap);
                longestWork = std::max(longestWork, m.longestWork);
            }
            peaksWithin = peaksWithin && grown <= double(first.countedOn);
            std::printf("%-6s %-7s %7.3f s [%s] = %5.2f x floor  CPU %.3f s  peak +%.0f MiB = %.2f x file = %.2f x "
                        "text (%.0f MiB)  counted on %.0f MiB  longest without events %.1f ms (%.1f ms CPU)\n",
                        qPrintable(kind), add, seconds(key), all(key).constData(), seconds(key) / seconds("floor"),
                        cpu(key), grown / mib, grown / double(fileSize), grown / double(first.textBytes),
                        double(first.textBytes) / mib, double(first.countedOn) / mib, gap, work);
        }
    }
    std::printf("%-40s %.3f s [%s]  CPU %.3f s  (a document twice the text file, saved as UTF-16)\n", "\"Save File\":",
                seconds("save"), all("save").constData(), cpu("save"));
    std::printf("goals: adds of text <= 1.2 x floor, of short lines <= 1.5 x, of binary and UTF-16 <= 2 x; peaks <= 5 x "
                "file and within what is counted on (%s); <= 50 ms without events (longest %.1f ms, of which at most "
                "%.1f ms the window's thread's own CPU: the rest is the machine's load); save <= 0.5 s\n",
                peaksWithin ? "yes" : "NO", longestGap, longestWork);
    return 0;
}
