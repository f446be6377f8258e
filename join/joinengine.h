#pragma once
// The concatenation engine: writes one target file holding an ordered list of
// source files byte for byte, one after another, while a bar on the page
// advances once per source. The engine asks before it writes, warns before it
// replaces a file, and reports "Target File Created: " with the target's path.
// Everything it needs from the window goes through JoinHost, so the engine
// runs and is tested without widgets.
#include "platform/dialogservice.h"
#include "platform/progress.h"
#include "platform/unitofwork.h"
#include "join/setcheck.h"

#include <QString>
#include <QStringList>

namespace corvane {

// The page that runs the join; each runs the steps in its own order.
enum class JoinPage { AutoMerge, JoinAny };

// What the engine does to the window around it. takeHeldInput() comes before
// the run's controls are enabled again where no refresh of the window (which
// takes held input too) comes first. When the main window was asked to
// close, the run goes on to its end (a join cannot be cancelled) but reports
// nothing, as the program then ends.
class JoinHost : public RunHost {
public:
    virtual DialogService &dialogs() = 0;
    // Enables or disables the page's controls of the run, in their order.
    virtual void setControlsEnabled(bool enabled) = 0;
    // Repaints the main window at once, then processes pending events.
    virtual void refreshWindow() = 0;
    // Holds off drawing of the main window while one source is copied.
    virtual void lockWindowUpdates() = 0;
    virtual void unlockWindowUpdates() = 0;
    // The user said yes and the run starts touching files.
    virtual void runStarting() {}
    // The target is whole; the closing message follows.
    virtual void runWritten() {}
    // The target is whole but differs from the set's checksums; the error
    // box follows.
    virtual void runMismatched(const QString &message) { (void)message; }
};

// The question asked before anything is touched.
QString joinConfirmationText(const QString &target);
// The warning shown when a file already exists at the target path.
QString joinOverwriteText(const QString &target);
// The message that ends a run that went through.
QString joinDoneText(const QString &target);

// Runs one join. First the target folder's volume is asked whether it takes
// the joined file (join/joinroom.h): a refusal raises its error, too little
// free space is a warning (default No). An existing target whose size differs from the sources'
// total is warned about (default No) before the overwrite warning; after it,
// where the target's volume cannot hold the joined file beside the old one
// but could without it, a warning (default No) offers to delete the old file
// first, as soon as the sources are open. After the
// questions every source must open for reading and the target must be
// creatable (join/joinpreflight.h), else the run is refused with the open or
// create failure of the first file that fails, and nothing is created; the
// sources then stay open until each is copied.
// The sources are written into a temporary file in the target's folder, which
// replaces what stands at the target by one rename only once it is whole and
// closed without error: until then the old file is untouched and held
// against the program's other runs (platform/filereplacement.h,
// join/targethold.h). Each source is copied on a worker while the host
// waits, the bar moving with the bytes. An error while creating, opening,
// reading, writing or closing a file ends the run: the open files are
// closed (sources, then target), drawing is released, the bar is hidden,
// held input is taken and the controls are enabled again before the error
// propagates. The temporary file is deleted; the old target stays as it was.
// With `checksums` (a set's checksum file) every source is hashed as it is
// copied and the whole target too; when a digest differs, the old target
// stays, the joined bytes are kept under mismatchKeptName() and the end is
// an error box naming the first part that differs and where the bytes are,
// instead of "Target File Created: ", also when the window is closing.
// With `repeatedLine`, sources 2 ... n begin with that line (a split that
// repeated its first line in every part): it is read and not written, so
// the target keeps it once, from source 1; a source that no longer begins
// with it ends the run with an error naming it. The line is still hashed in
// its source's checksum.
void joinFiles(const QStringList &sources, const QString &target, PixelProgress &bar, JoinHost &host,
               JoinPage page, const std::optional<SetChecksums> &checksums = std::nullopt,
               const QByteArray &repeatedLine = {});

} // namespace corvane
