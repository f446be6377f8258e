#include "manualsplit/largetext.h"

#include "manualsplit/charactercells.h"
#include "platform/filestream.h"
#include "textcore/textinhalves.h"

#include <algorithm>
#include <thread>

namespace corvane {

namespace {

// Lines longer than this many bytes get notes of where their units stand;
// shorter ones are walked from their start.
constexpr int64_t kLongLine = int64_t(64) << 10;
// Columns up to this many units are found by walking from the line's start
// even in a long line, so a click near the start needs no notes.
constexpr int64_t kNearStart = 4 * UnitCheckpoints::kStep;

} // namespace

QString fileShortenedNotice()
{
    return QStringLiteral("The file has been shortened on disk since it was opened. Please, open it again.");
}

bool LargeText::utf16() const
{
    return mark_.encoding == SaveEncoding::Utf16LE || mark_.encoding == SaveEncoding::Utf16BE;
}

bool LargeText::singleByte() const
{
    return mark_.encoding == SaveEncoding::Ansi && codePage_ == AnsiCodePage::Windows1252;
}

void LargeText::loadFromFile(const QString &path) { adopt(readOpened(openFile(path))); }

LoadedText LargeText::readOpened(FileStream file, BackgroundJob::Progress *progress, ReadingThreads threads)
{
    // The lines are found by reading the file through small buffers (a large
    // one in two halves at once where the machine has a core free for the
    // second); the bytes themselves stay in the system's file cache, mapped
    // from the same open file, and only the pages of the lines shown are
    // touched. The state is taken before the reading, so that a change made
    // while the file is read shows as a change.
    const FileState state = file.state();
    HalvesOptions halves;
    if (threads == ReadingThreads::One || std::thread::hardware_concurrency() < 2)
        halves.from = INT64_MAX;
    IndexedText indexed = indexTextInHalves(
        [&file, progress](char *buffer, int64_t count, int64_t offset) {
            if (progress && progress->stopRequested.load(std::memory_order_relaxed))
                throw JobStopped{};
            const int64_t got = file.readAt(buffer, count, offset);
            if (progress)
                progress->done.fetch_add(got, std::memory_order_relaxed);
            return got;
        },
        state.size, halves);
    FileMapping mapping = FileMapping::mapOpenFile(file, indexed.size);
    return LoadedText{std::move(file), state, std::move(indexed), std::move(mapping)};
}

void LargeText::adopt(LoadedText loaded)
{
    const char *data = loaded.mapping.data();
    adopt(std::move(loaded.indexed), std::move(loaded.mapping), QByteArray(), data);
    source_ = std::move(loaded.file);
    sourceState_ = loaded.state;
}

void LargeText::loadFromBytes(const QByteArray &bytes)
{
    IndexedText indexed = indexBytes(bytes.constData(), bytes.size());
    adopt(std::move(indexed), FileMapping(), bytes, bytes.constData());
}

bool LargeText::sourceUnchanged() const
{
    if (!source_.isOpen())
        return true;
    try {
        return sourceState_.size == size_ && source_.state() == sourceState_
               && fileStateAt(source_.path()) == std::optional<FileState>(sourceState_);
    } catch (const Error &) {
        return false;
    }
}

bool LargeText::bytesAllThere() const
{
    if (!source_.isOpen())
        return true;
    try {
        return source_.state().size >= size_;
    } catch (const Error &) {
        return false;
    }
}

void LargeText::adopt(IndexedText indexed, FileMapping mapping, QByteArray bytes, const char *data)
{
    source_.close();
    mapping_ = std::move(mapping);
    ownBytes_ = std::move(bytes);
    data_ = data;
    size_ = indexed.size;
    mark_ = indexed.mark;
    codePage_ = indexed.codePage;
    validUtf8_ = indexed.validUtf8;
    unitNotes_ = std::move(indexed.unitNotes);
    lineBreak_ = indexed.seen.kind();
    index_ = std::move(indexed.index);
    lineCount_ = index_.size();
    firstLine_ = 0;
    start_ = 0;
    startUnits_ = 0;
    checkpoints_.clear();
}

void LargeText::clear()
{
    source_.close();
    mapping_ = FileMapping();
    ownBytes_ = QByteArray();
    data_ = nullptr;
    size_ = 0;
    index_.clear();
    validUtf8_ = false;
    unitNotes_.clear();
    lineCount_ = 0;
    firstLine_ = 0;
    start_ = 0;
    startUnits_ = 0;
    checkpoints_.clear();
}

bool LargeText::textIsEmpty() const
{
    const int64_t lines = lineCount();
    if (lines == 0)
        return true;
    if (lines > 1)
        return false;
    const Span s = lineSpan(1);
    return s.begin == s.end;
}

LargeText::Span LargeText::lineSpan(int64_t line) const
{
    const int64_t fileLine = firstLine_ + line - 1;
    const int64_t lineStart = index_.at(fileLine);
    const bool cutInto = line == 1 && start_ > lineStart;
    const int64_t begin = cutInto ? start_ : lineStart;
    int64_t end = fileLine + 1 < lineCount_ ? index_.at(fileLine + 1) : size_;
    // Take the break off the end: an optional LF, CR and U+2028, in this order
    // from the back, never reaching into the line's text.
    const char *d = data_;
    if (utf16()) {
        if (fileLine + 1 < lineCount_) {
            const bool little = mark_.encoding == SaveEncoding::Utf16LE;
            auto unitBefore = [&](int64_t at) -> char16_t {
                const auto *u = reinterpret_cast<const unsigned char *>(d + at - 2);
                return little ? char16_t(u[0] | (u[1] << 8)) : char16_t((u[0] << 8) | u[1]);
            };
            if (end - 2 >= begin && unitBefore(end) == 0x0A)
                end -= 2;
            if (end - 2 >= begin && unitBefore(end) == 0x0D)
                end -= 2;
            if (end - 2 >= begin && unitBefore(end) == kLineSeparator)
                end -= 2;
        }
    } else if (fileLine + 1 < lineCount_) {
        if (end - 1 >= begin && d[end - 1] == '\n')
            --end;
        if (end - 1 >= begin && d[end - 1] == '\r')
            --end;
        // In Windows-1252 these bytes are three characters, not a break.
        if (!singleByte() && end - 3 >= begin && d[end - 3] == '\xE2' && d[end - 2] == '\x80'
            && d[end - 1] == '\xA8')
            end -= 3;
    }
    return {begin, end, fileLine, lineStart, cutInto ? startUnits_ : 0};
}

int64_t LargeText::unitsBefore(int64_t offset) const
{
    const auto after = std::upper_bound(unitNotes_.begin(), unitNotes_.end(), offset,
                                        [](int64_t at, const UnitSpot &note) { return at < note.bytes; });
    const UnitSpot &note = *(after - 1);
    const auto *bytes = reinterpret_cast<const unsigned char *>(data_);
    return note.units + countValidUtf8Units(bytes + note.bytes, offset - note.bytes);
}

UnitSpot LargeText::placeOfUnits(int64_t units) const
{
    const auto after = std::upper_bound(unitNotes_.begin(), unitNotes_.end(), units,
                                        [](int64_t u, const UnitSpot &note) { return u < note.units; });
    UnitSpot from = *(after - 1);
    // A note may fall inside a character already counted.
    const auto *bytes = reinterpret_cast<const unsigned char *>(data_);
    while (from.bytes < size_ && isUtf8Continuation(bytes[from.bytes]))
        ++from.bytes;
    return walkUtf8Units(bytes, size_, from, units - from.units);
}

const UnitCheckpoints *LargeText::checkpointsOf(const Span &span) const
{
    if (utf16() || singleByte() || validUtf8_ || span.end - span.lineStart <= kLongLine)
        return nullptr;
    auto found = checkpoints_.find(span.fileLine);
    if (found == checkpoints_.end()) {
        const auto *line = reinterpret_cast<const unsigned char *>(data_ + span.lineStart);
        found = checkpoints_.emplace(span.fileLine, UnitCheckpoints(line, span.end - span.lineStart)).first;
    }
    return &found->second;
}

UnitSpot LargeText::spotOf(const Span &span, int64_t units) const
{
    const int64_t length = span.end - span.begin;
    units = std::max<int64_t>(units, 0);
    if (utf16()) {
        int64_t bytes = std::min(length, units * 2);
        // Between the two units of a pair: at the pair's start.
        const auto *at = reinterpret_cast<const unsigned char *>(data_ + span.begin + bytes);
        const bool little = mark_.encoding == SaveEncoding::Utf16LE;
        auto unitAt = [little](const unsigned char *u) {
            return little ? char16_t(u[0] | (u[1] << 8)) : char16_t((u[0] << 8) | u[1]);
        };
        if (bytes >= 2 && bytes + 2 <= length && QChar::isHighSurrogate(unitAt(at - 2))
            && QChar::isLowSurrogate(unitAt(at)))
            bytes -= 2;
        return {bytes, (bytes + 1) / 2};
    }
    if (singleByte()) {
        const int64_t bytes = std::min(length, units);
        return {bytes, bytes};
    }
    const auto *begin = reinterpret_cast<const unsigned char *>(data_ + span.begin);
    if (units <= kNearStart || length <= kLongLine)
        return walkUtf8Units(begin, length, {}, units);
    if (validUtf8_) {
        const int64_t unitsAtBegin = unitsBefore(span.begin);
        const int64_t unitsAtEnd = unitsBefore(span.end);
        if (unitsAtBegin + units >= unitsAtEnd)
            return {length, unitsAtEnd - unitsAtBegin};
        const UnitSpot place = placeOfUnits(unitsAtBegin + units);
        return {place.bytes - span.begin, place.units - unitsAtBegin};
    }
    const UnitCheckpoints *notes = checkpointsOf(span);
    const auto *line = reinterpret_cast<const unsigned char *>(data_ + span.lineStart);
    const UnitSpot spot = notes->spotOfUnits(line, span.end - span.lineStart, span.unitsBefore + units);
    const int64_t skipped = span.begin - span.lineStart;
    return {spot.bytes - skipped, spot.units - span.unitsBefore};
}

QString LargeText::lineUnits(int64_t line, int64_t from, int64_t count) const
{
    const Span s = lineSpan(line);
    from = std::max<int64_t>(from, 0);
    count = std::max<int64_t>(count, 0);
    const UnitSpot spot = from == 0 ? UnitSpot{} : spotOf(s, from);
    // The spot may stand one unit early, at the start of a surrogate pair.
    const int64_t early = from - spot.units;
    const int64_t begin = s.begin + spot.bytes;
    int64_t end = s.end;
    if (count < end - begin) {
        // No unit takes more than three bytes (a four-byte character is two).
        const int64_t wanted = count + early;
        end = std::min(end, begin + (utf16() ? wanted * 2 : singleByte() ? wanted : wanted * 3 + 3));
    }
    QString text = decodeText(data_ + begin, end - begin, mark_.encoding, codePage_);
    if (early > 0)
        text.remove(0, early);
    if (text.size() > count)
        text.truncate(count);
    return text;
}

QString LargeText::lineText(int64_t line, int64_t maxUnits) const
{
    if (maxUnits >= 0)
        return lineUnits(line, 0, maxUnits);
    const Span s = lineSpan(line);
    return decodeText(data_ + s.begin, s.end - s.begin, mark_.encoding, codePage_);
}

int64_t LargeText::lineLength(int64_t line) const
{
    const Span s = lineSpan(line);
    const int64_t length = s.end - s.begin;
    if (utf16())
        return (length + 1) / 2;
    if (singleByte())
        return length;
    if (length > kLongLine && validUtf8_)
        return unitsBefore(s.end) - unitsBefore(s.begin);
    if (length > kLongLine)
        return checkpointsOf(s)->units() - s.unitsBefore;
    return walkUtf8Units(reinterpret_cast<const unsigned char *>(data_ + s.begin), length, {}, INT64_MAX).units;
}

LargeText::LineBytes LargeText::lineBytes(int64_t line) const
{
    const Span s = lineSpan(line);
    LineBytes bytes;
    bytes.data = reinterpret_cast<const unsigned char *>(data_ + s.begin);
    bytes.size = s.end - s.begin;
    bytes.encoding = mark_.encoding;
    bytes.codePage = codePage_;
    bytes.oneUnitPerByte = singleByte();
    bytes.validUtf8 = validUtf8_ && !utf16() && !singleByte();
    return bytes;
}

int64_t LargeText::lineLengthUpTo(int64_t line, int64_t limit) const
{
    const Span s = lineSpan(line);
    // A unit takes at most three bytes, so a line has at least a third as
    // many units as bytes.
    if (limit <= (s.end - s.begin) / 3)
        return std::max<int64_t>(limit, 0);
    return std::min(lineLength(line), limit);
}

LargeText::CellsFrom LargeText::cellsFrom(int64_t line, int64_t at) const
{
    // A cell surely begins between two units that never join; the look back
    // stops at the multiple of its limit before `at`, or one limit before
    // that when no such place lies after it: that multiple is then a start.
    const int64_t forced = at / kLongestLookBack * kLongestLookBack;
    const int64_t lowest = std::max<int64_t>(1, forced - kLongestLookBack + 1);
    int64_t to = at; // the places looked at are those up to `to`
    for (int64_t piece = 16; to >= lowest; piece *= 4) {
        const int64_t from = std::max(lowest, to - piece + 1);
        const QString units = lineUnits(line, from - 1, to - from + 2); // with the unit before
        for (int64_t s = std::min<int64_t>(to, from - 2 + units.size()); s >= from; --s) {
            if (cellSurelyBeginsBetween(units[qsizetype(s - from)], units[qsizetype(s - from + 1)]))
                return {s, true};
        }
        to = from - 1;
    }
    return {forced, false};
}

CellStarts LargeText::cellsOfRun(QStringView run, CellsFrom from) const
{
    // Starts forced at the multiples of the limit where no cell surely
    // began within the limit before them.
    std::vector<int64_t> forced;
    for (int64_t q = (from.at / kLongestLookBack + 1) * kLongestLookBack; q < from.at + run.size();
         q += kLongestLookBack) {
        if (from.sure && from.at > q - kLongestLookBack)
            continue;
        bool sure = false;
        for (int64_t s = q; s > std::max(q - kLongestLookBack, from.at) && !sure; --s)
            sure = cellSurelyBeginsBetween(run[qsizetype(s - from.at - 1)], run[qsizetype(s - from.at)]);
        if (!sure)
            forced.push_back(q - from.at);
    }
    return CellStarts(run, forced);
}

CellStarts LargeText::cellsOf(int64_t line, int64_t from, QStringView units) const
{
    if (units.isEmpty() || line < 1 || line > lineCount())
        return CellStarts(units.size());
    const CellsFrom start = cellsFrom(line, from);
    if (start.at == from)
        return cellsOfRun(units, start);
    const QString run = lineUnits(line, start.at, from - start.at) + units.toString();
    return cellsOfRun(run, start).part(from - start.at, units.size());
}

TextPosition LargeText::characterStart(TextPosition position) const
{
    if (position.line < 1 || position.line > lineCount() || position.column <= 1)
        return position;
    const int64_t at = position.column - 1; // the unit after the position
    if (lineLengthUpTo(position.line, at + 1) <= at)
        return position; // at or right of the line's end
    const CellsFrom start = cellsFrom(position.line, at);
    if (start.at == at)
        return position;
    // With the unit after `at`, so that a pair of surrogates there is whole.
    const QString run = lineUnits(position.line, start.at, at - start.at + 2);
    const CellStarts cells = cellsOfRun(run, start);
    int64_t i = at - start.at;
    while (i > 0 && !cells.begins(i))
        --i;
    return {start.at + i + 1, position.line};
}

TextPosition LargeText::nextCharacterStart(TextPosition position) const
{
    if (position.line < 1 || position.line > lineCount())
        return position;
    const int64_t at = std::max<int64_t>(position.column, 1) - 1;
    if (lineLengthUpTo(position.line, at + 1) <= at)
        return {at + 2, position.line};
    const CellsFrom start = cellsFrom(position.line, at);
    for (int64_t more = 16;; more *= 4) {
        const QString run = lineUnits(position.line, start.at, at - start.at + more);
        const CellStarts cells = cellsOfRun(run, start);
        int64_t i = at - start.at + 1;
        while (i < run.size() && !cells.begins(i))
            ++i;
        // A cell that may go on past the units read is read further.
        if (i < run.size() || run.size() < at - start.at + more)
            return {start.at + i + 1, position.line};
    }
}

int64_t LargeText::byteOffset(TextPosition position) const
{
    const int64_t lines = lineCount();
    if (lines == 0)
        return start_;
    const int64_t line = std::clamp<int64_t>(position.line, 1, lines);
    // The text's first cell begins before a mark, which goes with it.
    const int64_t column = characterStart({position.column, line}).column;
    if (line == 1 && column <= 1)
        return start_;
    const Span s = lineSpan(line);
    return s.begin + spotOf(s, column - 1).bytes;
}

void LargeText::cutBefore(TextPosition position)
{
    if (lineCount() == 0)
        return;
    const int64_t line = std::clamp<int64_t>(position.line, 1, lineCount());
    const int64_t column = characterStart({position.column, line}).column;
    if (line == 1 && column <= 1)
        return;
    const Span s = lineSpan(line);
    const UnitSpot spot = spotOf(s, column - 1);
    firstLine_ = s.fileLine;
    start_ = s.begin + spot.bytes;
    startUnits_ = s.unitsBefore + spot.units;
}

void LargeText::cutAll()
{
    if (lineCount() > 0) {
        const int64_t last = lineCount();
        cutBefore({lineLength(last) + 1, last});
    }
    start_ = size_;
}

QString LargeText::textBetween(TextPosition a, TextPosition b) const
{
    const int64_t lines = lineCount();
    if (lines == 0)
        return {};
    const auto length = [this](int64_t line) { return lineLength(line); };
    const TextPosition from = applySelectionRule(std::min(a, b), lines, length, {});
    const TextPosition to = applySelectionRule(std::max(a, b), lines, length, {});
    if (from.line == to.line)
        return lineUnits(from.line, from.column - 1, to.column - from.column);
    QString text = lineUnits(from.line, from.column - 1, INT64_MAX);
    for (int64_t l = from.line + 1; l < to.line; ++l)
        text += QStringLiteral("\r\n") + lineText(l);
    text += QStringLiteral("\r\n") + lineText(to.line, to.column - 1);
    return text;
}

} // namespace corvane
