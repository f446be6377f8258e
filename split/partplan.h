#pragma once
// Where each part of a split ends. By bytes, every part but the last holds
// the part size. At line ends, a part holds as many whole lines as fit in the
// part size, and a line longer than that is cut at the size (the parts of
// `split -C SIZE`). By records of a CSV or TSV file, a line feed inside a
// quoted field ends no record, and a record longer than the size has a part
// of its own, whole. With the first line repeated, parts 2 ... n begin with
// the source's first line, counted in their size. With N equal parts the
// parts hold about a Nth of the source each: by bytes, the size is the
// source's size divided by N, rounded up; at line or record ends each cut
// lies at the end nearest to its share.
//
// The plan is made by reading the source (the line and record modes only):
// in steps that can stop at any read and go on later, so that a split can
// be cancelled while it looks and a page can count the parts on a budget.
#include "split/lineends.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

enum class CutAt { Bytes, LineEnds, Records };

struct CutRule {
    CutAt at = CutAt::Bytes;
    // With LineEnds or Records only.
    bool repeatFirstLine = false;
    // 0: parts of the given size; N > 0: N parts as equal as the cut allows.
    int64_t equalParts = 0;
    bool operator==(const CutRule &) const = default;
};

// Reads up to `count` bytes at a file offset; 0 at the end.
using ReadAt = std::function<int64_t(char *buffer, int64_t count, int64_t offset)>;

// Files named so are read as records (when cutting at line ends).
bool namesRecordFile(const QString &fileName);

class PartPlanner {
public:
    // `partSize` is taken as it is (the split refuses sizes outside its
    // limits before); with equalParts it is not used.
    PartPlanner(const CutRule &rule, int64_t partSize, int64_t sourceSize, ReadAt readAt);
    ~PartPlanner();
    PartPlanner(const PartPlanner &) = delete;
    PartPlanner &operator=(const PartPlanner &) = delete;

    // Reads on until the plan is whole, asking `goOn` before every read;
    // returns whether it is whole. Raises the read's errors, and an error
    // with the message for the user when the first line cannot be repeated
    // or the split would make more parts than it may number.
    bool work(const std::function<bool()> &goOn = {});
    bool whole() const { return phase_ == Phase::Whole; }

    // Parts whose end is known, and all of them once whole.
    int64_t partsKnown() const;
    // Once whole: the parts of the split; before: what they will be about.
    int64_t partCount() const;
    // Part k's bytes of the source, k from 1: [partBegin, partEnd). Parts
    // 2 ... n are written after the repeated first line, if any.
    int64_t partBegin(int64_t k) const;
    int64_t partEnd(int64_t k) const;
    // The bytes of the first line written before parts 2 ... n (0 when the
    // first line is not repeated); known once the first read is done.
    int64_t repeatedLineSize() const { return header_; }
    // How far into the source the plan has come, of its size.
    int64_t reached() const;
    int64_t sourceSize() const { return size_; }

    // Records mode: the parts that are larger than the part size, holding
    // one record each; and where the record begins that a quote left open
    // runs to the end of the file from.
    const QList<int64_t> &oversizedParts() const { return oversized_; }
    std::optional<int64_t> unclosedQuoteFrom() const { return unclosedQuoteFrom_; }

private:
    struct Search; // for a line feed in a range of the source, a window at a time

    // Reads on in the search under way until it is over; false when `goOn`
    // said stop first.
    bool searchOn(const std::function<bool()> &goOn);
    bool workLines(const std::function<bool()> &goOn);
    bool workRecords(const std::function<bool()> &goOn);
    // Sets up the next search, cutting what needs no read; false when the
    // plan is whole.
    bool nextLineSearch();
    void lineSearchEnded(std::optional<int64_t> lineFeed);
    void firstLineFound(std::optional<int64_t> lineFeed);
    void recordEnds(int64_t blockOffset, uint64_t ends);
    void recordsEnd();
    // Where the body (what follows the repeated first line) begins.
    void bodyStarts(int64_t at);
    // Where the cut for the k-th of N equal parts would lie best.
    int64_t target(int64_t k) const;
    void cut(int64_t end);
    void finish();
    void readFully(char *buffer, int64_t count, int64_t offset);

    enum class Phase { FirstLine, Body, Whole };

    CutRule rule_;
    int64_t partSize_;
    int64_t size_;
    ReadAt readAt_;
    Phase phase_ = Phase::FirstLine;
    // By bytes: the size of every part but the last, and their number.
    int64_t bytePartSize_ = 0;
    int64_t byteParts_ = 0;

    int64_t header_ = 0; // bytes repeated before parts 2 ... n
    int64_t room_ = 0;   // bytes of lines or records each part holds besides
    int64_t begin_ = 0;  // where the next part's lines begin
    std::vector<int64_t> ends_;
    int64_t nextTarget_ = 1; // equal parts: the cut looked for

    std::unique_ptr<Search> search_;
    bool searchingAbove_ = false;  // equal parts by lines: after the target
    std::optional<int64_t> below_; // the best end before or at the target

    // Records: how far the scan is, its state, and the last end that fits.
    int64_t scanned_ = 0;
    bool scanning_ = false;
    int64_t lastEnd_ = 0;
    int64_t lastSeenEnd_ = 0;
    bool checkFirstRecord_ = false; // the first line feed must end a record
    bool firstLineIsRecord_ = false;
    RecordEndScanner records_;
    std::vector<char> buffer_;
    QList<int64_t> oversized_;
    std::optional<int64_t> unclosedQuoteFrom_;
};

// The message when the first line cannot be repeated in parts of this size.
QString firstLineTooLongMessage(int64_t partSize);
// The message when the first record spans lines and so cannot be repeated.
QString firstRecordSpansLinesMessage();
// What the auto-split page shows of the parts a plan will give: "(N parts)"
// once it is whole, "(about N parts)" before.
QString plannedPartsText(const PartPlanner &plan);
// What a split by records tells at its end, or nothing.
std::optional<QString> recordNotes(const PartPlanner &plan);

} // namespace corvane
