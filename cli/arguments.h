#pragma once
// The program's arguments. Without a command they are for the window: files
// to open and the page to open them on. With a command (split, merge, join,
// verify) as the first argument the program runs without a window. --help
// and --version print and end, and arguments that make no sense end with
// a usage message; neither needs a display.
#include <QString>
#include <QStringList>
#include <optional>

namespace corvane::cli {

// The pages by their index in the window, and their names on the command line.
enum class Page { AutoSplit = 0, AutoMerge = 1, ManualSplit = 2, JoinAny = 3, ManualJoin = 4 };

struct WindowRequest {
    std::optional<Page> page;
    QStringList files; // as given
};

enum class CommandKind { Split, Merge, Join, Verify };

struct CommandRequest {
    CommandKind kind = CommandKind::Split;
    QStringList files; // as given
    std::optional<QString> size;   // split: N, NB, NKB or NMB
    std::optional<QString> parts;  // split: the number of parts
    bool lines = false;            // split: at line ends
    bool records = false;          // split: by CSV/TSV records, whatever the file's name
    bool header = false;           // split: the first line repeated in every part
    bool checksum = false;         // split
    bool joinScripts = false;      // split
    std::optional<QString> into;   // split: the output folder
    std::optional<QString> output; // merge, join
    bool force = false;            // split, merge, join
};

struct Invocation {
    enum class Kind { Window, Command, Help, Version, UsageError };
    Kind kind = Kind::Window;
    WindowRequest window;
    CommandRequest command;
    QString error; // for a usage error: what is wrong, in one line
};

// `arguments` as the program got them, its own name first. In the window's
// form the toolkit's own options (-platform, -style, ...) are let through.
Invocation parseArguments(const QStringList &arguments);

// True when the arguments ask for no window: a command, --help, --version,
// or arguments that are a usage error.
inline bool needsNoWindow(const Invocation &invocation) { return invocation.kind != Invocation::Kind::Window; }

QString helpText();
QString versionText();
// The line after a usage error.
QString usageHint();

} // namespace corvane::cli
