// The manual split page's file handling: reading the source into the view
// and writing a piece of it. The bytes move on a thread of their own while
// the window waits in its event loop with the page disabled and user input
// held; the steps stay in their order on the window's thread.
//
// The view shows the file that was read, kept open: every piece is copied
// from that very file, and only while it is as it was read (the same file at
// the path, with the same size and time of its last write). A piece that
// fails is deleted and leaves the view, the selection and the offset as they
// were, so that no byte of the source ends up in no piece.
#include "app/Unit1.h"

#include "manualsplit/largetextview.h"
#include "platform/backgroundjob.h"
#include "platform/numfmt.h"
#include "platform/paths.h"
#include "textcore/sizetext.h"

#include <QCoreApplication>
#include <QLabel>

#include <algorithm>
#include <optional>

using corvane::FileStream;
using corvane::TextPosition;

namespace {

// How often the panel's caption follows the bytes read.
constexpr std::chrono::milliseconds kLoadProgressInterval{50};

const QString kLoadingCaption = QStringLiteral("Loading File ...");

QString loadingCaption(int64_t done, int64_t total)
{
    if (total <= 0)
        return kLoadingCaption;
    // The first bytes are looked at twice (for a mark), so the count may pass the size.
    const int64_t percent = std::clamp<int64_t>(done / std::max<int64_t>(total / 100, 1), 0, 100);
    return kLoadingCaption + QStringLiteral(" ") + QString::number(percent) + QStringLiteral("%");
}

} // namespace

void TForm1::whileManualSplitPageWaits(const std::function<void()> &wait)
{
    RunInProgress run(*this);
    // An open keeps the page disabled beyond the wait.
    const bool enabledBefore = TabSheet1->isEnabledTo(TabSheet1->parentWidget());
    TabSheet1->setEnabled(false);
    // What came meanwhile is taken while the page is still disabled, so a
    // click on one of its buttons does nothing.
    const auto settle = [this, enabledBefore] {
        processEventsDuringRun();
        TabSheet1->setEnabled(enabledBefore);
    };
    try {
        wait();
    } catch (...) {
        settle();
        throw;
    }
    settle();
}

void TForm1::BitBtn1Click()
{
    if (!dialogs().execute(OpenDialog1))
        return;
    SplitOffset = 0;
    SplitStarted = false;
    NoSourceLoaded = false;
    // The events processed while the file is opened meet the page disabled:
    // a click on "Cut and Save" that waited would cut the old file from the
    // new offset, or the new file before it is shown.
    TabSheet1->setEnabled(false);
    const struct EnableAgain {
        QWidget *page;
        ~EnableAgain() { page->setEnabled(true); }
    } enableAgain{TabSheet1};
    // The panel's caption "Loading File ..." shows while the file is read.
    SynEdit1->setVisible(false);
    repaint();
    QCoreApplication::processEvents();
    SynEdit1->clear();
    std::optional<corvane::LoadedText> loaded = readSourceDuringRun(OpenDialog1.fileName);
    if (!loaded)
        return; // the window closes
    SynEdit1->adopt(std::move(*loaded));
    SynEdit1->setVisible(true);
    QCoreApplication::processEvents();
    SynEdit1->setCaretX(0);
    SynEdit1->setCaretY(0);
    Label1->setText(QString());
    SynEdit1->selectAll();
    // The size of the file as read, mark and every line break included.
    Label2->setText(corvane::sizeText(QStringLiteral("File Size: "), SynEdit1->text().fileSize(),
                                      corvane::userDecimalSeparator()));
    SynEdit1->setSelStart(TextPosition{});
    SaveDialog1.initialDir = corvane::path::extractFilePath(OpenDialog1.fileName);
    PartCounter = 1;
    SourceExt = corvane::path::extractFileExt(OpenDialog1.fileName);
}

std::optional<corvane::LoadedText> TForm1::readSourceDuringRun(const QString &path)
{
    auto *caption = Original_Code->findChild<QLabel *>(QStringLiteral("Original_CodeCaption"));
    FileStream file = corvane::LargeText::openFile(path);
    const int64_t total = file.size();
    std::optional<corvane::LoadedText> loaded;
    // A close request stops the reading: the window closes once it has.
    try {
        whileManualSplitPageWaits([&] {
            corvane::BackgroundJob job([&](corvane::BackgroundJob::Progress &progress) {
                loaded = corvane::LargeText::readOpened(std::move(file), &progress);
            });
            waitForCopyDuringRun(job, [&](int64_t done) {
                if (closeRequestedDuringRun())
                    job.requestStop();
                caption->setText(loadingCaption(done, total));
            });
            caption->setText(kLoadingCaption);
            job.finish();
        });
    } catch (const corvane::JobStopped &) {
        return std::nullopt;
    }
    return loaded;
}

void TForm1::SplitFile2(const QString &sourcePath, int64_t count, int64_t offset)
{
    // The file shown, which the page found unchanged just before.
    const corvane::LargeText &text = SynEdit1->text();
    FileStream source = text.pieceSource();
    source.seek(offset);
    const QString pieceName = SaveDialog1.fileName;
    FileStream piece = FileStream::create(pieceName);
    const int64_t remaining = text.fileSize() - offset;
    const int64_t bytes = std::max<int64_t>(0, std::min(count, remaining));
    try {
        whileManualSplitPageWaits([&] {
            corvane::CopyWorker copy(piece, source, bytes, copySteps(), corvane::TargetAfterCopy::Closed);
            waitForCopyDuringRun(copy, [](int64_t) {});
            copy.finish();
        });
        // Changed while it was copied: the piece may hold bytes of both.
        if (!text.sourceUnchanged())
            throw corvane::Error(corvane::sourceChangedMessage(sourcePath));
    } catch (...) {
        // A piece cut short would look whole: it goes, and the text stays in
        // the view to be cut again.
        piece.discard();
        corvane::deleteFile(pieceName);
        throw;
    }
    piece.close();
    source.close();
}
