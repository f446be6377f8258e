#pragma once
// The split engine: cuts one source file into consecutive part files of a
// fixed size, named by the part-file rule. The window around it (bar, output
// list, busy dialog, event pumping) is reached through SplitHost, so the
// engine runs the same under the page and under a test or benchmark.
#include "platform/dialogservice.h"
#include "platform/paths.h"
#include "platform/threadwork.h"
#include "platform/unitofwork.h"
#include "split/partnaming.h"
#include "split/partplan.h"

#include <QString>
#include <cstdint>

namespace corvane {

class PixelProgress;

// The window around a split. It waits for each part's copy as a RunHost;
// takeHeldInput() comes once the copying is over, before the window is
// restored, on every way out. When the main window was asked to close, the
// split stops at the next part boundary, as on Cancel, but without the
// abort message.
class SplitHost : public RunHost {
public:
    virtual PixelProgress &progressBar() = 0;
    // Read afresh for every part.
    virtual PartNaming partNaming() = 0;
    virtual void clearOutputList() = 0;
    virtual void listPartName(const QString &name) = 0;
    // Shows the busy dialog; showing it clears its cancel request.
    virtual void showBusyDialog() = 0;
    virtual void closeBusyDialog() = 0;
    virtual void setMainWindowEnabled(bool enabled) = 0;
    // Handles the events that are pending (a click on Cancel among them).
    virtual void processEvents() = 0;
    virtual bool abortRequested() = 0;
    virtual void plainMessage(const QString &text) = 0;
    // Asks a warning (caption "Warning", Yes and No, the given default);
    // true for Yes. A host that cannot ask answers No.
    virtual bool warn(const QString &text, DefaultButton defaultButton)
    {
        (void)text;
        (void)defaultButton;
        return false;
    }
    // Whether the split writes a checksum file beside its parts.
    virtual bool writeChecksums() { return false; }
    // Whether the split writes join scripts beside its parts.
    virtual bool writeJoinScripts() { return false; }
    // Questions asked before anything is written, when the output folder's
    // volume will not take the parts (split/splitroom.h); only Yes counts.
    // The offer of a part size that fits, with Yes as its default:
    virtual bool confirmBeforeStart(const QString &text) { (void)text; return false; }
    // The warning about free space, with No as its default:
    virtual bool warnBeforeStart(const QString &text) { (void)text; return false; }
    // The split goes on with this part size instead, which the page shows.
    virtual void partSizeChosen(int64_t partSize) { (void)partSize; }
    // What a split by records tells at its end (parts larger than the size,
    // a quote never closed): a plain message unless the host says otherwise.
    virtual void tellNotes(const QString &notes) { plainMessage(notes); }
    // Where the parts end: by bytes unless the host says otherwise.
    virtual CutRule cutRule() { return {}; }
    // Whether where all the parts end is read before the first part is
    // written (else part by part): always at line ends, where it takes a
    // few reads at each part's end; by records when the file will still be
    // cached when its parts are copied.
    virtual bool planFirst(const CutRule &rule, int64_t sourceSize);
    // Waits while where the parts end is read on a worker, as for a copy.
    virtual void waitForPlan(ThreadWork &work, const std::function<void(int64_t done)> &progress)
    {
        (void)progress;
        work.wait();
    }
};

QString operationAbortedMessage();
// The error when a part's name is the source itself under another name.
QString partIsSourceMessage(const QString &partName);

// Writes parts 1 ... n, n = size div partSize + 1, each holding the next
// partSize bytes of the source (the last one what remains, possibly nothing).
// Between parts the host's events are processed and a cancel request stops
// the split: parts written so far stay, "Operation Aborted." is shown and
// then which parts the split left (neither when the window is closing).
// Each part is copied on a worker while the host waits, the bar moving with
// the bytes.
// Before the first part, nothing touched yet, the host is asked (busy dialog
// closed, window enabled) when the parts' folder holds parts of an earlier
// split of the same name numbered above n: Yes deletes them once part 1 is
// created, No ends the split with nothing changed.
// Errors (source not readable, part not creatable, read, write or close
// failure) restore the window first and then propagate; no part file is
// deleted. A part whose name already names the source (a link to it) is not
// created: that is an error too, and the source keeps its bytes. A part
// name that does not survive the round trip to the system's bytes ends the
// split before that part, like a normal end, followed by a plain message
// naming it. A source or part that is not a regular file, or that a running
// join holds, is refused by the streams before it is opened for use.
// With the host's writeChecksums(), every byte is hashed as it is copied
// (for its part and for the whole file) and a split that ends whole writes
// the checksum file beside the parts, through a temporary file renamed into
// place; a cancelled, closed or failed one writes none. A file at the
// checksum file's name that is not an earlier checksum file of this set is
// replaced only when the host says Yes to a warning (default No), asked
// before the first part; No ends the split with nothing changed.
// An earlier set's checksum file stays until the new set is whole: then it
// is replaced, or deleted by a split without checksums (also when the new
// checksum file cannot be written).
// With the host's writeJoinScripts(), a split that ends whole writes the join
// scripts beside the parts (split/joinscriptfiles.h) and tells at its end
// about one it could not write; scripts of an earlier split of the same file
// are deleted when the new set is whole, as the stale checksum file is.
// A part size outside 1 ... 2147483647, or a split of more than 2147483647
// parts, raises the limit's message: the first before anything is touched.
// Then the output folder's volume is asked whether it takes the parts
// (split/splitroom.h): a refusal or a No there also comes before anything
// is touched.
//
// With the host's cutRule() at line ends or by records, where the parts end
// is read on a worker (split/partplan.h), in slices between which the
// host's events are processed and a cancel stops the split: all of it
// before the first part is written, or part by part (SplitHost::planFirst),
// the count of parts then being what the split expects until it knows
// (RunProgress::unitsAbout). Parts 2 ... n of a
// split with the first line repeated get that line written before their
// own bytes (and in their own checksums, not the whole file's). A split by
// records that ends whole tells in a plain message of parts larger than the
// size and of a quote never closed. With equal parts the part size is not
// used (the volume is asked about parts of a Nth of the source).
void splitFile(const QString &sourcePath, int64_t partSize, SplitHost &host,
               const path::Rules &rules = path::nativeRules());

} // namespace corvane
