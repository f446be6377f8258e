#pragma once
// What the desktop is told when a long split or join ends while the user is
// in another program: what finished and where, or that it failed and why.
#include <QString>
#include <chrono>
#include <cstdint>

namespace corvane {

struct RunNotice {
    QString summary;
    QString body;
};

enum class RunKind { Split, Join };

// Runs shorter than this end under the user's eyes often enough: only longer
// ones are told.
inline constexpr std::chrono::milliseconds kNoticeAfter{10000};

RunNotice splitFinishedNotice(const QString &source, int64_t parts, const QString &folder);
RunNotice joinFinishedNotice(const QString &target);
// `errorText` is the text of the failure report that follows.
RunNotice runFailedNotice(RunKind kind, const QString &errorText);

// A run is told when it took at least `after` and none of the program's
// windows is active as it ends (the user looks elsewhere). A run ended by
// closing the program is not told: the user was there to close it.
bool noticeWanted(std::chrono::milliseconds took, std::chrono::milliseconds after, bool programActive,
                  bool closing);

} // namespace corvane
