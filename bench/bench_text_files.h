#pragma once
// Text files for the text benchmarks, written fast from a block of random
// words repeated, and the process's peak memory (process_usage.h).
#include "process_usage.h"

#include "textcore/utf8.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace corvane::bench {

// Lines of 0 to 160 characters of words and blanks, CR LF after each.
inline QByteArray variedLinesBlock()
{
    std::mt19937_64 random(42);
    QByteArray block;
    while (block.size() < (16 << 20)) {
        const int length = int(random() % 161);
        for (int i = 0; i < length; ++i)
            block.append(random() % 7 == 0 ? ' ' : char('a' + random() % 26));
        block.append("\r\n");
    }
    return block;
}

// Words and blanks without a break: mostly ASCII, a UTF-8 letter (e acute)
// in about one word of forty and a tab in about one of three hundred.
inline QByteArray wordsBlock()
{
    std::mt19937_64 random(43);
    QByteArray block;
    while (block.size() < (4 << 20)) {
        const int length = 1 + int(random() % 10);
        for (int i = 0; i < length; ++i)
            block.append(char('a' + random() % 26));
        if (random() % 40 == 0)
            block.append("\xC3\xA9");
        block.append(random() % 300 == 0 ? '\t' : ' ');
    }
    return block;
}

// Writes `size` bytes of the block repeated; with `lineLength` > 0, CR LF
// ends every line of that many bytes (the break included). A UTF-8 letter
// that would be cut by a break or the end is written as blanks.
inline void writeRepeated(const QString &path, int64_t size, const QByteArray &block, int64_t lineLength = 0)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(path));
        std::exit(1);
    }
    int64_t at = 0; // in the block
    auto writeText = [&](int64_t count) {
        while (count > 0) {
            int64_t take = std::min<int64_t>(count, block.size() - at);
            while (take > 0 && at + take < block.size() && isUtf8Continuation(uchar(block.at(qsizetype(at + take)))))
                --take;
            if (take == 0) {
                file.write(QByteArray(count, ' '));
                return;
            }
            file.write(block.constData() + at, take);
            count -= take;
            at = (at + take) % block.size();
        }
    };
    if (lineLength <= 0) {
        writeText(size);
        return;
    }
    for (int64_t written = 0; written < size; written += lineLength) {
        const int64_t line = std::min(lineLength, size - written);
        writeText(std::max<int64_t>(line - 2, 0));
        file.write("\r\n", std::min<int64_t>(line, 2));
    }
}

} // namespace corvane::bench
