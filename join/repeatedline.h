#pragma once
// A split set whose parts 2 ... n begin with part 1's first line, byte for
// byte, as a split that repeats the first line in every part makes them:
// merged with that line kept once, the file that was split comes back.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace corvane {

// A first line longer than this is not looked for in the other parts.
inline constexpr qsizetype kLongestRepeatedLine = qsizetype(1) << 20;

// Part 1's first line with its line end, when every later part begins with
// it (and there are at least two parts); nothing otherwise, and nothing when
// a part cannot be read (the join reports that).
std::optional<QByteArray> repeatedFirstLine(const QStringList &parts);

// The question asked before such a set is merged; its default answer is Yes.
QString keepLineOnceQuestion(qsizetype parts, const QByteArray &line);

// The error when a part no longer begins with the line as the merge reads it.
QString partLacksLineMessage(const QString &part);

} // namespace corvane
