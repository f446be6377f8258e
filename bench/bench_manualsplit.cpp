// The manual split page on files of long lines: how long the page takes to
// answer a click, a key, "Select All", "Deselect" and a repaint, with word
// wrap off and on, and to turn word wrap on and go to the end (Ctrl+End);
// and the peak memory.
//
//   bench_manualsplit [folder, default the temp folder] [one-line size, default 500 MiB]
//                     [size of the file of 1 MiB lines, default 1 GiB]
//                     [size of the file of short lines, default 1 GiB]
//
// Each file is opened in a process of its own, so the peak memory is the
// file's alone; the window runs on the offscreen platform, 1200 x 800. Every
// answer is timed from the event to the end of the repaint that shows it: the
// first time, then the median and the worst of five more. Goals: every answer
// within 50 ms once the file is open, word wrap on and the end within 1 s,
// peak memory at most the file's size plus 200 MB.
//
// Last, on a file of short lines (1 GiB by default, the fourth argument): the
// longest stretch the window's thread goes without processing events while
// the file opens and while "Cut and Save" writes its first half as a piece.
// Goal: at most 50 ms each.
#include "answering_dialogs.h"
#include "app/Unit1.h"
#include "bench_text_files.h"
#include "eventgaps.h"
#include "manualsplit/largetextview.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsOf(const std::function<void()> &action)
{
    const auto start = Clock::now();
    action();
    return std::chrono::duration<double>(Clock::now() - start).count() * 1e3;
}

// The window at 1200 x 800 on the manual split page.
void showPage(TForm1 &form)
{
    form.resize(1200, 800);
    form.show();
    form.ManualSplitPoints1Click();
    QTest::qWaitForWindowExposed(&form);
}

// Measures one file on the page; prints one line per answer.
int measure(const QString &path)
{
    corvane::bench::AnsweringDialogs dialogs(path);
    TForm1 form(dialogs);
    showPage(form);
    corvane::LargeTextView *view = form.SynEdit1;
    auto shown = [&](const std::function<void()> &action) {
        return millisecondsOf([&] {
            action();
            view->viewport()->repaint();
            QCoreApplication::processEvents();
        });
    };
    // Wall-clock times, and the CPU time of the process (steadier when other
    // programs keep the processor busy).
    auto report = [&](const char *what, const std::function<void()> &action) {
        const double first = shown(action);
        std::vector<double> more, cpu;
        for (int i = 0; i < 5; ++i) {
            const std::clock_t before = std::clock();
            more.push_back(shown(action));
            cpu.push_back(double(std::clock() - before) / CLOCKS_PER_SEC * 1e3);
        }
        std::sort(more.begin(), more.end());
        std::sort(cpu.begin(), cpu.end());
        std::printf("  %-34s first %6.1f ms, then median %5.1f ms (%4.1f ms CPU), worst %5.1f ms\n", what, first,
                    more[2], cpu[2], more.back());
    };
    const QPoint middle = view->viewport()->rect().center();
    auto click = [&] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, middle); };
    auto key = [&] { QTest::keyClick(view, Qt::Key_Left); };

    const std::clock_t cpuBefore = std::clock();
    const double open = millisecondsOf([&] {
        form.BitBtn1->click();
        view->viewport()->repaint();
    });
    std::printf("  %-34s %7.1f ms (%.1f ms CPU), %lld lines\n", "open", open,
                double(std::clock() - cpuBefore) / CLOCKS_PER_SEC * 1e3, (long long)view->lineCount());
    view->setFocus();
    for (bool wrap : {false, true}) {
        if (wrap) {
            const std::clock_t cpuBefore = std::clock();
            const double on = shown([&] { form.CheckBox1->setChecked(true); });
            const double end = shown([&] { QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier); });
            const double cpu = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC * 1e3;
            std::printf("  %-34s %7.1f ms + %.1f ms = %.1f ms (%.1f ms CPU; caret at column %lld of line %lld)\n",
                        "word wrap on, then Ctrl+End", on, end, on + end, cpu, (long long)view->caretXY().column,
                        (long long)view->caretXY().line);
        }
        std::printf(" word wrap %s:\n", wrap ? "on" : "off");
        report("repaint", [] {});
        report("click in the middle of the window", click);
        report("key (Left, press and release)", key);
        report("Select All", [&] { form.BitBtn17->click(); });
        std::printf("    (%s)\n", qPrintable(form.Label1->text()));
        report("Deselect", [&] { form.BitBtn18->click(); });
    }
    const int64_t peak = corvane::bench::peakResidentBytes();
    const int64_t size = view->text().fileSize();
    std::printf("  peak memory %.1f MiB = file size %+.1f MiB\n", peak / 1048576.0, (peak - size) / 1048576.0);
    return 0;
}

// Opens the file and cuts its first half, timing the stretches without event
// processing on the window's thread.
int measureStretches(const QString &path)
{
    corvane::bench::AnsweringDialogs dialogs(path);
    TForm1 form(dialogs);
    showPage(form);
    corvane::LargeTextView *view = form.SynEdit1;
    EventGaps gaps;
    const auto timed = [&](const std::function<void()> &action) {
        const auto start = Clock::now();
        gaps.startRun();
        action();
        gaps.endRun();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    const double open = timed([&] { form.BitBtn1->click(); });
    std::printf("  %-34s %7.1f ms, longest stretch without events %5.1f ms\n", "open", open,
                gaps.longestMilliseconds());
    // The split point: the first line that starts at half the file or after.
    const int64_t half = view->text().fileSize() / 2;
    int64_t low = 1, high = view->lineCount();
    while (low < high) {
        const int64_t middle = low + (high - low) / 2;
        if (view->byteOffset({1, middle}) < half)
            low = middle + 1;
        else
            high = middle;
    }
    view->setCaretY(low);
    form.selclick(view);
    const int64_t piece = view->selLength();
    const QString piecePath = path + QStringLiteral("_part_1.txt");
    dialogs.answerFilesWith(piecePath);
    const double cut = timed([&] { form.BitBtn2->click(); });
    std::printf("  %-34s %7.1f ms, longest stretch without events %5.1f ms (%lld bytes)\n", "Cut and Save", cut,
                gaps.longestMilliseconds(), (long long)piece);
    QFile::remove(piecePath);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--measure")
        return measure(QString::fromLocal8Bit(argv[2]));
    if (argc == 3 && QByteArray(argv[1]) == "--stretches")
        return measureStretches(QString::fromLocal8Bit(argv[2]));

    const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::tempPath();
    const int64_t oneLine = argc > 2 ? QByteArray(argv[2]).toLongLong() : int64_t(500) << 20;
    const int64_t mbLines = argc > 3 ? QByteArray(argv[3]).toLongLong() : int64_t(1) << 30;
    const int64_t shortLines = argc > 4 ? QByteArray(argv[4]).toLongLong() : int64_t(1) << 30;
    if (QStorageInfo(base).bytesAvailable() < std::max({oneLine, mbLines, shortLines * 3 / 2}) + (int64_t(1) << 30)) {
        std::fprintf(stderr, "not enough room in %s\n", qPrintable(base));
        return 1;
    }
    QTemporaryDir dir(base + QStringLiteral("/bench_manualsplit-XXXXXX"));
    const struct {
        const char *what;
        int64_t size;
        int64_t lineLength;
    } files[] = {{"one line", oneLine, 0}, {"lines of 1 MiB", mbLines, int64_t(1) << 20}};
    for (const auto &f : files) {
        const QString path = dir.filePath(QStringLiteral("text.txt"));
        corvane::bench::writeRepeated(path, f.size, corvane::bench::wordsBlock(), f.lineLength);
        std::printf("\n%s, %lld bytes (UTF-8, a few accented letters and tabs):\n", f.what, (long long)f.size);
        std::fflush(stdout);
        QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--measure"), path});
        QFile::remove(path);
    }
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    corvane::bench::writeRepeated(path, shortLines, corvane::bench::variedLinesBlock());
    std::printf("\nshort lines, %lld bytes:\n", (long long)shortLines);
    std::fflush(stdout);
    QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--stretches"), path});
    QFile::remove(path);
    return 0;
}
