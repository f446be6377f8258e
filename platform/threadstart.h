#pragma once
// Starting a thread of the program's own (a copy's worker, a hashing lane):
// a system that cannot start one more thread (out of memory or of threads)
// is a failure of the run like any other, reported with its reason.
#include <QString>
#include <functional>
#include <thread>

namespace corvane {

QString threadStartFailedMessage(const QString &reason);

// Starts `body` on a new thread. Raises corvane::Error with
// threadStartFailedMessage when the system refuses.
std::thread startThread(std::function<void()> body);

// How a class that starts threads starts them: startThread, or a stand-in
// that tests make fail.
using ThreadStarter = std::function<std::thread(std::function<void()>)>;

} // namespace corvane
