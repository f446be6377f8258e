/*
 * Works out the offsets at which a source is cut into parts. Cuts by bytes are plain arithmetic
 * done in the constructor; the other modes read the source in work(), which first settles the
 * first line and then goes on with either the line or the record loop. Both loops record each cut
 * through cut() and end in finish(), which adds the rest as the last part. All progress lives in
 * members, so when goOn stops work() between two reads, the next call resumes where it left off.
 * Offsets stand for ends: a line feed at byte i ends its line at i + 1.
 */
#include "split/partplan.h"

#include "platform/error.h"
#include "platform/filestream.h"
#include "split/partsize.h"
#include "textcore/maskbits.h"

#include <QStringList>
#include <algorithm>

namespace corvane {

namespace {

// A search for a line feed starts with a small window, as lines are mostly
// short, and widens it while it finds none.
constexpr int64_t kFirstWindow = int64_t(4) << 10;
constexpr int64_t kWidestWindow = int64_t(1) << 20;
constexpr int64_t kScanBuffer = int64_t(1) << 20;

int64_t ceilDiv(int64_t a, int64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

// Bits 0 ... i set (none for i < 0, all for i >= 63).
uint64_t bitsUpTo(int64_t i)
{
    // A negative i comes up when a limit lies before the block being masked, so no bit qualifies.
    if (i < 0)
        return 0;
    if (i >= 63)
        return ~uint64_t(0);
    // For i = 2 this is (2 << 2) - 1 = 7, bits 0 to 2. Limits far past the block were answered
    // above, as a shift by 64 or more is undefined.
    return (uint64_t(2) << i) - 1;
}

} // namespace

// Looks for one line feed in [from, to): the last one when backward, otherwise the first. Each
// step without a find takes the window it read off the range, so an empty range means there is
// none. A range empty from the start is over without a read.
struct PartPlanner::Search {
    Search(int64_t from, int64_t to, bool backward) : from(from), to(to), backward(backward) {}
    int64_t from;
    int64_t to;
    bool backward;
    int64_t window = kFirstWindow;
    std::optional<int64_t> found;

    bool over() const { return found || from >= to; }
    // Reads the next window of the range.
    void step(PartPlanner &plan)
    {
        const int64_t count = std::min(window, to - from);
        const int64_t at = backward ? to - count : from;
        std::vector<char> &buffer = plan.buffer_;
        buffer.resize(size_t(count));
        plan.readFully(buffer.data(), count, at);
        const int64_t i = backward ? lastLineFeed(buffer.data(), count) : firstLineFeed(buffer.data(), count);
        if (i >= 0) {
            found = at + i;
            return;
        }
        if (backward)
            to = at;
        else
            from = at + count;
        window = std::min(window * 2, kWidestWindow);
    }
};

bool namesRecordFile(const QString &fileName)
{
    return fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)
        || fileName.endsWith(QLatin1String(".tsv"), Qt::CaseInsensitive);
}

PartPlanner::PartPlanner(const CutRule &rule, int64_t partSize, int64_t sourceSize, ReadAt readAt)
    : rule_(rule), partSize_(partSize), size_(sourceSize), readAt_(std::move(readAt))
{
    // Cuts by bytes repeat nothing, so header_ stays 0 for them.
    rule_.repeatFirstLine = rule_.repeatFirstLine && rule_.at != CutAt::Bytes;
    if (rule_.at != CutAt::Bytes)
        return;
    if (rule_.equalParts > 0) {
        // Rounding up can give fewer parts than asked for: 5 bytes in 4 parts make a size of 2 and
        // so 3 parts. An empty source still gets one part, of size 1 in the plan and with no bytes
        // in it.
        bytePartSize_ = std::max<int64_t>(1, ceilDiv(size_, rule_.equalParts));
        byteParts_ = std::max<int64_t>(1, ceilDiv(size_, bytePartSize_));
    } else {
        bytePartSize_ = partSize_;
        // When the size divides the source exactly the last part is empty: 10 bytes by 5 give 3
        // parts, the third being [10, 10).
        byteParts_ = size_ / partSize_ + 1;
    }
    phase_ = Phase::Whole;
}

PartPlanner::~PartPlanner() = default;

int64_t PartPlanner::partsKnown() const
{
    return rule_.at == CutAt::Bytes ? byteParts_ : int64_t(ends_.size());
}

int64_t PartPlanner::partCount() const
{
    if (phase_ == Phase::Whole)
        return partsKnown();
    if (rule_.equalParts > 0)
        return rule_.equalParts;
    if (phase_ == Phase::FirstLine)
        return std::max<int64_t>(1, ceilDiv(size_, partSize_));
    // The cuts made so far plus an estimate for the rest, as if every later part were filled to
    // room_. Cuts at line ends mostly leave parts shorter, so the number can grow as the plan goes
    // on.
    return int64_t(ends_.size()) + std::max<int64_t>(1, ceilDiv(size_ - begin_, room_));
}

int64_t PartPlanner::partBegin(int64_t k) const
{
    if (rule_.at == CutAt::Bytes)
        return (k - 1) * bytePartSize_;
    // A part begins where the one before it ends, so ends_ alone describes the plan. Part k can be
    // asked for as soon as part k - 1 is known.
    return k == 1 ? 0 : ends_[size_t(k - 2)];
}

int64_t PartPlanner::partEnd(int64_t k) const
{
    if (rule_.at == CutAt::Bytes)
        return std::min(size_, k * bytePartSize_);
    return ends_[size_t(k - 1)];
}

int64_t PartPlanner::reached() const
{
    if (phase_ == Phase::Whole)
        return size_;
    return rule_.at == CutAt::Records ? scanned_ : begin_;
}

bool PartPlanner::work(const std::function<bool()> &goOn)
{
    if (phase_ == Phase::FirstLine) {
        if (!rule_.repeatFirstLine) {
            bodyStarts(0);
        } else {
            // With equal parts the first line may be of any length; with a
            // part size it must leave room for more.
            if (!search_)
                search_.reset(new Search(0, rule_.equalParts > 0 ? size_ : std::min(size_, partSize_ - 1), false));
            if (!searchOn(goOn))
                return false;
            firstLineFound(search_->found);
            search_.reset();
        }
    }
    if (phase_ == Phase::Whole)
        return true;
    return rule_.at == CutAt::LineEnds ? workLines(goOn) : workRecords(goOn);
}

bool PartPlanner::searchOn(const std::function<bool()> &goOn)
{
    while (!search_->over()) {
        if (goOn && !goOn())
            return false;
        search_->step(*this);
    }
    return true;
}

// Runs once, when the search for the first line is over, and sets where the body begins. It raises
// an error when the line leaves no room in a part of the given size.
void PartPlanner::firstLineFound(std::optional<int64_t> lineFeed)
{
    if (lineFeed) {
        // Whether that line feed ends a record is for the scan to say.
        checkFirstRecord_ = rule_.at == CutAt::Records;
        bodyStarts(*lineFeed + 1);
        return;
    }
    // No line end: the whole file is its first line, which fits in one part.
    if (rule_.equalParts > 0 || size_ < partSize_) {
        bodyStarts(size_);
        return;
    }
    throw Error(firstLineTooLongMessage(partSize_));
}

void PartPlanner::bodyStarts(int64_t at)
{
    // Part 1 holds the first line as part of its own range, so partBegin(1) stays 0 while begin_
    // starts after that line.
    header_ = rule_.repeatFirstLine ? at : 0;
    begin_ = at;
    room_ = partSize_ - header_;
    phase_ = Phase::Body;
    // No plan can have fewer parts than this, so a split over the limit is refused before the body
    // is read. Capping N here also keeps the products in target() within 64 bits.
    const int64_t fewestParts = rule_.equalParts > 0 ? rule_.equalParts : ceilDiv(size_ - at, room_);
    if (fewestParts > kMaxPartCount)
        throw Error(partCountLimitMessage());
    if (at >= size_)
        finish();
}

int64_t PartPlanner::target(int64_t k) const
{
    // The body's share of k Nths, rounded, without overflowing 64 bits.
    const int64_t n = rule_.equalParts;
    const int64_t body = size_ - header_;
    // With a body of 10 and n = 4 the shares end at 3, 5 and 8 after the header. For k = 1 that is
    // 1 * 2 + (1 * 2 + 2) / 4 = 3. The remainder is multiplied apart from the quotient, so k *
    // body is never formed.
    return header_ + k * (body / n) + (k * (body % n) + n / 2) / n;
}

void PartPlanner::cut(int64_t end)
{
    // Must come before the push, while begin_ is still this part's beginning and ends_.size() + 1
    // its number.
    if (rule_.at == CutAt::Records && rule_.equalParts == 0 && end - begin_ > room_)
        oversized_ << int64_t(ends_.size()) + 1;
    ends_.push_back(end);
    begin_ = end;
}

void PartPlanner::finish()
{
    // An empty source gets one empty part. Otherwise nothing is added when the last cut already
    // lies at the source's end, so no empty part trails.
    if (ends_.empty() || begin_ < size_)
        cut(size_);
    phase_ = Phase::Whole;
}

void PartPlanner::readFully(char *buffer, int64_t count, int64_t offset)
{
    // readAt_ may give fewer bytes than asked for, so the read is repeated until the count is
    // full.
    while (count > 0) {
        const int64_t got = readAt_(buffer, count, offset);
        // The source is shorter than it was when the split began.
        if (got <= 0)
            throw Error(streamReadErrorMessage());
        buffer += got;
        offset += got;
        count -= got;
    }
}

// ---- Lines ----

bool PartPlanner::workLines(const std::function<bool()> &goOn)
{
    while (phase_ != Phase::Whole) {
        // search_ is still set when an earlier call was stopped in the middle of a search; that
        // search then goes on instead of a new one. When no search is set up the plan is whole and
        // the loop ends.
        if (!search_ && !nextLineSearch())
            continue;
        if (!searchOn(goOn))
            return false;
        const std::optional<int64_t> lineFeed = search_->found;
        search_.reset();
        lineSearchEnded(lineFeed);
    }
    return true;
}

bool PartPlanner::nextLineSearch()
{
    if (rule_.equalParts == 0) {
        // What is left fits: the last part (as split -C has it, a rest of
        // exactly the size is still cut after its last line feed).
        if (size_ - begin_ < room_) {
            finish();
            return false;
        }
        // A line feed inside these room_ bytes ends a line that still fits. Searching backward
        // finds the last such line, which fills the part as far as whole lines can.
        search_.reset(new Search(begin_, begin_ + room_, true));
        return true;
    }
    // N parts need N - 1 cuts; what follows the last one is the last part.
    if (nextTarget_ >= rule_.equalParts) {
        finish();
        return false;
    }
    // One long line can carry begin_ past this target. The range below is then empty, and the
    // search above takes the next line end after begin_, so each part still gets at least one
    // line.
    const int64_t t = target(nextTarget_);
    if (!searchingAbove_) {
        // The last line end at or before the target: a line feed before it.
        search_.reset(new Search(begin_, std::max(begin_, t), true));
        return true;
    }
    // The first line end after the target, before the file's end, and no
    // farther from it than the one before.
    int64_t to = size_ - 1;
    // With t = 100 and an end below at 90, the search stops before byte 110: a line feed at 109
    // ends its line at 110, just as far off, and anything later would lose.
    if (below_)
        to = std::min(to, 2 * t - *below_);
    search_.reset(new Search(std::max(t - 1, begin_), to, false));
    return true;
}

void PartPlanner::lineSearchEnded(std::optional<int64_t> lineFeed)
{
    // With a room of 10 and no line feed in bytes 0 to 9, the part ends at 10 in the middle of the
    // line, and the next part goes on from there.
    if (rule_.equalParts == 0) {
        // No line end in the size: the line is cut at the size.
        cut(lineFeed ? *lineFeed + 1 : begin_ + room_);
        if (begin_ >= size_)
            finish();
        return;
    }
    const int64_t t = target(nextTarget_);
    if (!searchingAbove_) {
        below_.reset();
        if (lineFeed)
            below_ = *lineFeed + 1;
        // Each target takes up to two searches, first below and then above. An end exactly on the
        // target cannot be bettered, so the second is left out; otherwise nextTarget_ stays as it
        // is for the next round.
        searchingAbove_ = !(below_ && *below_ == t);
        if (searchingAbove_)
            return;
        // This line feed is the one found below; left set, it would be taken for the end above.
        lineFeed.reset();
    }
    searchingAbove_ = false;
    const std::optional<int64_t> above = lineFeed ? std::optional<int64_t>(*lineFeed + 1) : std::nullopt;
    // On a tie the earlier end wins, as in recordEnds().
    if (below_ && (!above || t - *below_ <= *above - t))
        cut(*below_);
    else if (above)
        cut(*above);
    else
        finish(); // no line end left to cut at
    below_.reset();
    ++nextTarget_;
}

// ---- Records ----

bool PartPlanner::workRecords(const std::function<bool()> &goOn)
{
    while (phase_ != Phase::Whole) {
        if (scanned_ >= size_) {
            recordsEnd();
            break;
        }
        if (goOn && !goOn())
            return false;
        // Quotes are counted from the file's start, the first line included.
        const int64_t count = std::min(kScanBuffer, size_ - scanned_);
        buffer_.resize(size_t(count));
        readFully(buffer_.data(), count, scanned_);
        records_.scan(buffer_.data(), count, scanned_, [this](int64_t at, uint64_t ends) { recordEnds(at, ends); });
        scanned_ += count;
        // The check waits until the scan has passed the whole first line. If its line feed lies
        // inside quotes, no record end was reported there and firstLineIsRecord_ is still false.
        if (checkFirstRecord_ && scanned_ >= header_) {
            if (!firstLineIsRecord_)
                throw Error(firstRecordSpansLinesMessage());
            checkFirstRecord_ = false;
        }
    }
    return true;
}

// Takes the record ends of one block of up to 64 bytes, where bit i stands for an end at
// blockOffset + i + 1. Blocks must come in file order, since below_ and lastEnd_ carry the best
// end so far from one block to the next. The loop goes round again after each cut, as one block
// may hold several.
void PartPlanner::recordEnds(int64_t blockOffset, uint64_t ends)
{
    lastSeenEnd_ = blockOffset + highestBitOf(ends) + 1;
    if (checkFirstRecord_ && header_ > blockOffset && header_ <= blockOffset + 64)
        firstLineIsRecord_ = (ends >> (header_ - 1 - blockOffset)) & 1;
    for (;;) {
        // Ends at or before the part's beginning are behind the plan.
        ends &= ~bitsUpTo(begin_ - blockOffset - 1);
        if (ends == 0 || phase_ == Phase::Whole)
            return;
        if (rule_.equalParts > 0) {
            if (nextTarget_ >= rule_.equalParts)
                return; // the rest is the last part
            const int64_t t = target(nextTarget_);
            const uint64_t fit = ends & bitsUpTo(t - blockOffset - 1);
            if (fit != 0)
                below_ = blockOffset + highestBitOf(fit) + 1;
            const uint64_t over = ends & ~fit;
            if (over == 0)
                return;
            const int64_t above = blockOffset + lowestBitOf(over) + 1;
            // Left uncut here, an end kept in below_ is still used by recordsEnd().
            if (above >= size_)
                return; // the file's own end cuts nothing
            cut(below_ && t - *below_ <= above - t ? *below_ : above);
            below_.reset();
            ++nextTarget_;
        } else {
            // With a room of 10 and ends at 4, 9, 12 and 30, the end at 12 cuts at 9. The end at
            // 30 then cuts at 12 and, with no end left that fits, again at 30: a part of 18 bytes,
            // noted as oversized.
            const uint64_t fit = ends & bitsUpTo(begin_ + room_ - blockOffset - 1);
            if (fit != 0)
                lastEnd_ = blockOffset + highestBitOf(fit) + 1;
            const uint64_t over = ends & ~fit;
            if (over == 0)
                return;
            // The part is full; a record that alone is longer goes whole.
            cut(lastEnd_ > begin_ ? lastEnd_ : blockOffset + lowestBitOf(over) + 1);
        }
    }
}

void PartPlanner::recordsEnd()
{
    // The last record end seen is where the record with the open quote begins.
    if (records_.insideQuotes())
        unclosedQuoteFrom_ = lastSeenEnd_;
    if (rule_.equalParts > 0) {
        // The target still had no end above it when the source ran out, so the end below is the
        // only one left to cut at.
        if (nextTarget_ < rule_.equalParts && below_ && *below_ > begin_ && *below_ < size_)
            cut(*below_);
    } else if (size_ - begin_ >= room_ && lastEnd_ > begin_) {
        cut(lastEnd_);
    }
    finish();
}

// ---- Messages ----

QString firstLineTooLongMessage(int64_t partSize)
{
    return QStringLiteral("The first line of the file does not fit in a part of %1 bytes with room for the lines "
                          "after it. Choose a larger size for the parts, or do not repeat the first line.")
        .arg(partSize);
}

QString firstRecordSpansLinesMessage()
{
    return QStringLiteral("The first record of the file goes on over more than one line (a quoted field in it "
                          "holds a line break), so it cannot be repeated as the first line of every part. Split "
                          "the file without repeating the first line.");
}

QString plannedPartsText(const PartPlanner &plan)
{
    const int64_t parts = plan.partCount();
    const QString count = parts == 1 ? QStringLiteral("1 part") : QStringLiteral("%1 parts").arg(parts);
    return plan.whole() ? QStringLiteral("(%1)").arg(count) : QStringLiteral("(about %1)").arg(count);
}

std::optional<QString> recordNotes(const PartPlanner &plan)
{
    QStringList notes;
    const QList<int64_t> &oversized = plan.oversizedParts();
    if (!oversized.isEmpty()) {
        QStringList numbers;
        for (const int64_t part : oversized.mid(0, 10))
            numbers << QString::number(part);
        QString which = numbers.size() == 1 ? numbers.first()
                                            : numbers.mid(0, numbers.size() - 1).join(QStringLiteral(", "))
                + QStringLiteral(" and ") + numbers.last();
        // Beyond ten parts only the first ten are named: twelve give ten numbers "and 2 more".
        if (oversized.size() > 10)
            which = numbers.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(oversized.size() - 10);
        notes << (oversized.size() == 1
                      ? QStringLiteral("1 part is larger than the size: it holds one record (part %1).").arg(which)
                      : QStringLiteral("%1 parts are larger than the size: they hold one record each (parts %2).")
                            .arg(oversized.size())
                            .arg(which));
    }
    if (const std::optional<int64_t> from = plan.unclosedQuoteFrom())
        notes << QStringLiteral("A quote in the record that begins at byte %1 is never closed: that record was "
                                "taken to run to the end of the file.")
                     .arg(*from);
    if (notes.isEmpty())
        return std::nullopt;
    return notes.join(QStringLiteral("\r\n\r\n"));
}

} // namespace corvane
