#pragma once
// The text of a large file for a read-only view: the file's bytes held once,
// mapped into memory in one piece, with an index of where each line starts,
// found in one reading pass. Only the lines asked for are decoded. Positions
// are (column, line) from 1, the column counting UTF-16 code units, the line
// counting from the first line still shown.
//
// Every position has an exact byte offset in the file: the bytes before it,
// line breaks counted as the bytes they are and characters as their encoded
// bytes. The text before a position can be cut away; the shown text then
// starts at that position's offset and nothing is copied. Until the first cut
// the text starts at offset 0, so the mark goes with the first character.
//
// A file without a mark shows in the code page its bytes choose (UTF-8 or
// Windows-1252, textcore/ansicodepage.h). Lines of any length answer
// quickly: in valid UTF-8 the reading pass notes the units before every
// 16 KiB of the file, and a column is found from the nearest note; in UTF-8
// with invalid bytes (after a mark) a long line is walked once for such
// notes (unitcheckpoints.h).
#include "manualsplit/charactercells.h"
#include "manualsplit/unitcheckpoints.h"
#include "platform/backgroundjob.h"
#include "platform/filemapping.h"
#include "textcore/linebreakscanner.h"
#include "textcore/linestartindex.h"
#include "textcore/positions.h"
#include "textcore/textencoding.h"
#include "textcore/textfile.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <unordered_map>

namespace corvane {

// What the view shows instead of the text once the file has been shortened.
QString fileShortenedNotice();

// A file read and indexed, ready to be shown: the file kept open, its state
// when it was read, its lines and its bytes mapped. Made on any thread.
struct LoadedText {
    FileStream file;
    FileState state;
    IndexedText indexed;
    FileMapping mapping;
};

class LargeText {
public:
    // Maps the whole file and indexes its lines. Raises "Cannot open file
    // ..." and then keeps the text it had.
    void loadFromFile(const QString &path);
    // The steps of loadFromFile, for a load whose reading runs on another
    // thread: the file is opened on the window's thread (the claims are
    // checked there), read and indexed on any thread (the job's progress
    // follows the bytes read; asked to stop, it raises JobStopped), and its
    // text then adopted on the window's thread.
    static FileStream openFile(const QString &path) { return FileStream::openReadToKeep(path); }
    // A large file is read in two halves at once where the machine has a
    // core free for the second (textcore/textinhalves.h), or on one thread.
    enum class ReadingThreads { AsCoresAreFree, One };
    static LoadedText readOpened(FileStream file, BackgroundJob::Progress *progress = nullptr,
                                 ReadingThreads threads = ReadingThreads::AsCoresAreFree);
    void adopt(LoadedText loaded);
    // The same on bytes already in memory.
    void loadFromBytes(const QByteArray &bytes);
    // Removes all lines and releases the bytes.
    void clear();

    int64_t fileSize() const { return size_; }

    // The file shown is kept open from its reading on, so that the text and
    // every piece come from the one file that was indexed, whatever its path
    // names later.
    const QString &sourcePath() const { return source_.path(); }
    // Whether the file is still as it was read: the path names the same file,
    // with the same size and time of its last write. True for bytes given in
    // memory.
    bool sourceUnchanged() const;
    // Whether the file still holds every byte shown (it may have been
    // shortened since): no byte shown may be read otherwise.
    bool bytesAllThere() const;
    // A stream on the file shown, from which pieces are copied.
    FileStream pieceSource() const { return source_.reopened(); }
    SaveEncoding encoding() const { return mark_.encoding; }
    // The code page of a file without a mark.
    AnsiCodePage codePage() const { return codePage_; }
    int markLength() const { return mark_.markLength; }
    LineBreakKind lineBreak() const { return lineBreak_; }

    // Lines shown: those from the one holding the start offset on; none for
    // an empty text.
    int64_t lineCount() const { return lineCount_ - firstLine_; }
    // No lines, or a single empty one.
    bool textIsEmpty() const;
    // The units of a line (1 .. lineCount()), at most maxUnits of them when
    // maxUnits is not negative.
    QString lineText(int64_t line, int64_t maxUnits = -1) const;
    // The units [from, from + count) of a line (from 0), fewer at its end.
    QString lineUnits(int64_t line, int64_t from, int64_t count) const;
    // The length of a line in units.
    int64_t lineLength(int64_t line) const;

    // The bytes of a shown line's text (without its break) and how they
    // hold its units, for going through a long line without decoding it.
    struct LineBytes {
        const unsigned char *data = nullptr;
        int64_t size = 0;
        SaveEncoding encoding = SaveEncoding::Ansi;
        AnsiCodePage codePage = AnsiCodePage::Utf8;
        bool oneUnitPerByte = false; // Windows-1252
        bool validUtf8 = false;      // every character begins at a byte that is no continuation byte
    };
    LineBytes lineBytes(int64_t line) const;
    // min(lineLength(line), limit), without walking a long line to its end
    // when the limit is small.
    int64_t lineLengthUpTo(int64_t line, int64_t limit) const;

    // The file offset where the text shown begins.
    int64_t startOffset() const { return start_; }
    // The start of the cell (charactercells.h) that holds a position: the
    // position itself where a cell begins, at or right of the line's end and
    // outside the lines shown.
    TextPosition characterStart(TextPosition position) const;
    // The start of the cell after the one a position begins (at most the
    // line's end); one column on at or right of the line's end.
    TextPosition nextCharacterStart(TextPosition position) const;
    // Where the cells begin among the units [from, from + units.size()) of a
    // shown line, which `units` holds.
    CellStarts cellsOf(int64_t line, int64_t from, QStringView units) const;
    // The byte offset of a position in the file. The line is clamped to the
    // lines shown, the column to the line's end; a column inside a cell (a
    // pair of surrogates, a letter and its combining marks) counts from the
    // cell's start, in every encoding: no cut falls inside a character.
    int64_t byteOffset(TextPosition position) const;
    // Bytes from the text's start to the position: what a piece cut there holds.
    int64_t bytesBefore(TextPosition position) const { return byteOffset(position) - start_; }
    // Removes the text before the position (its cell's start) from what is
    // shown.
    void cutBefore(TextPosition position);
    // Removes all that remains, a mark without text included.
    void cutAll();

    // The text between two positions, CR LF between lines.
    QString textBetween(TextPosition a, TextPosition b) const;

    // Memory held: the bytes and the index.
    int64_t memoryUsed() const { return size_ + index_.memoryUsed(); }

private:
    struct Span {
        int64_t begin;
        int64_t end;
        int64_t fileLine;  // index of the file's line (from 0)
        int64_t lineStart; // where the file's line starts; before `begin` in a line cut into
        int64_t unitsBefore; // units of the file's line before `begin`
    };
    // The bytes of a shown line's text, without its break.
    Span lineSpan(int64_t line) const;
    // The place `units` units into the span (at most its end; a column inside
    // a surrogate pair gives the pair's start), from the span's begin.
    UnitSpot spotOf(const Span &span, int64_t units) const;
    // The last place at or before unit `at` of a shown line from which its
    // cells are found: where a cell surely begins, or (`sure` false) the
    // line's start or a start forced by the look back's limit.
    struct CellsFrom {
        int64_t at = 0;
        bool sure = false;
    };
    CellsFrom cellsFrom(int64_t line, int64_t at) const;
    // The cells of `run`, the units of a shown line from `from` on.
    CellStarts cellsOfRun(QStringView run, CellsFrom from) const;
    // The notes of a long line of UTF-8 with invalid bytes, made when first
    // asked for.
    const UnitCheckpoints *checkpointsOf(const Span &span) const;
    // Valid UTF-8: the units of the text before a file offset (at the start
    // of a character), and the place of a count of units from the text's
    // start (a count inside a surrogate pair gives the pair's start).
    int64_t unitsBefore(int64_t offset) const;
    UnitSpot placeOfUnits(int64_t units) const;
    bool utf16() const;
    // Every byte one unit.
    bool singleByte() const;
    // Takes over a text's lines and its bytes (`data`: the mapping's, or those
    // of `bytes`) and shows them from the start.
    void adopt(IndexedText indexed, FileMapping mapping, QByteArray bytes, const char *data);

    // The file shown, kept open, and its state when it was read.
    FileStream source_;
    FileState sourceState_;
    // The bytes: a file's mapping, or bytes handed over in memory.
    FileMapping mapping_;
    QByteArray ownBytes_;
    const char *data_ = nullptr;
    int64_t size_ = 0;
    EncodingMark mark_;
    AnsiCodePage codePage_ = AnsiCodePage::Utf8;
    bool validUtf8_ = false;
    std::vector<UnitSpot> unitNotes_; // of valid UTF-8, by file offset
    LineBreakKind lineBreak_ = LineBreakKind::CrLf;
    LineStartIndex index_;
    int64_t lineCount_ = 0;
    int64_t firstLine_ = 0; // index of the file line that holds start_
    int64_t start_ = 0;
    int64_t startUnits_ = 0; // units of that line before start_
    mutable std::unordered_map<int64_t, UnitCheckpoints> checkpoints_; // by file line
};

} // namespace corvane
