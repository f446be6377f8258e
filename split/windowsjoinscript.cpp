// The Windows command script. The command processor has no quoting that
// holds every character, so the script only takes names that it reads back
// unchanged and keeps them where it never expands them:
// - every name stands literally in the line that uses it, inside double
//   quotes (which a Windows name cannot hold), where & | < > ^ ( ) ; , = are
//   plain characters; a percent sign is doubled, the one escape that the
//   processor reads inside quotes;
// - delayed expansion is off wherever a name stands, so "!" is plain too;
// - inside a FOR, whose variables are replaced wherever "%" and their letter
//   stand (also in text a name brought), a name stands only in the list the
//   FOR goes through, never in the lines it runs;
// - no variable that holds a name or a file's content is expanded with %...%
//   (its text would be read again as the line): sizes are read through FOR's
//   own variables, and names and the checksum file's fields are compared
//   under delayed expansion, whose result is never read again. Only the
//   checksum tool's line, hexadecimal digits, is freed of blanks with %...%.
// Parts are joined with copy /b, one part appended at a time, and the joined
// file's size is checked after every part.
#include "split/joinscripts.h"

namespace corvane {

namespace {

// The names Windows gives to devices in every folder, also with an
// extension ("CON.txt").
bool isDeviceName(const QString &name)
{
    QString base = name.section(QLatin1Char('.'), 0, 0);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    base = base.toUpper();
    if (base == QLatin1String("CON") || base == QLatin1String("PRN") || base == QLatin1String("AUX")
        || base == QLatin1String("NUL") || base == QLatin1String("CONIN$") || base == QLatin1String("CONOUT$"))
        return true;
    static const QString digits = QStringLiteral("0123456789\u00b9\u00b2\u00b3");
    return base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))
        && digits.contains(base[3]);
}

// A percent sign before F, a, b (the FOR variables that take names and
// checksum lines here) or ~ would read as one of them to a processor that
// reads a variable's text again (wine's cmd does).
bool spellsForVariable(const QString &name)
{
    for (qsizetype at = name.indexOf(QLatin1Char('%')); at >= 0 && at + 1 < name.size();
         at = name.indexOf(QLatin1Char('%'), at + 1)) {
        if (QStringView(u"Fab~").contains(name[at + 1]))
            return true;
    }
    return false;
}

bool usableName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char(' '))
        || name.endsWith(QLatin1Char('.')) || isDeviceName(name) || spellsForVariable(name))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

// A name as it stands inside double quotes in a line of the script.
QByteArray literal(const QString &name) { return name.toUtf8().replace("%", "%%"); }

QByteArray quoted(const QString &name) { return "\"" + literal(name) + "\""; }

QByteArray number(int64_t n) { return QByteArray::number(qlonglong(n)); }

bool isAscii(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() > 0x7f)
            return false;
    return true;
}

// Lines are written with LF and turned into CR LF at the end.
const char *const kHead = R"(rem Joins the numbered parts that lie beside this script into the file they
rem were cut from. It first checks that every part is there with its size
rem and, when the checksum file lies beside them and certutil or PowerShell
rem gives checksums, that every part has its SHA-256 checksum; it names the
rem first part that is missing or differs. The joined file is written beside
rem the parts, never over an existing file, and removed again when joining
rem fails.
setlocal EnableExtensions DisableDelayedExpansion
set "corvane_rc=1"
set "corvane_cp="
set "corvane_tmp="
set "corvane_tmpdir="
)";

// Names that are not ASCII need the UTF-8 code page while the script runs:
// the lines after the switch are read in it. Whether they are is seen by
// the script finding its own file by its name (which is not ASCII either).
const char *const kUtf8 = R"(for /f "tokens=2 delims=:." %%c in ('chcp') do set "corvane_cp=%%c"
chcp 65001 >nul 2>nul
)";

// The checksum of one file (the name in the certutil line and in
// corvane_part) into corvane_digest, by the tool in corvane_tool.
QByteArray digestLines(const QString &name)
{
    return "set \"corvane_digest=\"\n"
           "set \"corvane_part=" + literal(name) + "\"\n"
           "del /f /q \"%corvane_tmp%\" >nul 2>nul\n"
           "if \"%corvane_tool%\"==\"certutil\" \"%corvane_certutil%\" -hashfile " + quoted(name)
        + " SHA256 > \"%corvane_tmp%\" 2>nul\n"
          "if \"%corvane_tool%\"==\"powershell\" \"%corvane_powershell%\" -NoProfile -NonInteractive -Command "
          "\"(Get-FileHash -LiteralPath $env:corvane_part -Algorithm SHA256).Hash\" > \"%corvane_tmp%\" 2>nul\n"
          "for /f \"usebackq %corvane_skip% delims=\" %%h in (\"%corvane_tmp%\") do "
          "if not defined corvane_digest set \"corvane_digest=%%h\"\n";
}

// A folder of this run's own for the tool's output, made where nothing
// stands yet: the processor's random numbers start from the clock, so two
// scripts started in the same second draw the same ones, and a name drawn
// by one must not be taken by the other (mkdir fails where a folder
// stands).
const char *const kTemporaryFolder = R"(set "corvane_tmpbase=."
if defined TEMP set "corvane_tmpbase=%TEMP%"
set "corvane_tries=0"
:make_tmp
set "corvane_tmpdir="
set /a corvane_tries+=1
if %corvane_tries% gtr 100 goto :no_tmp
set "corvane_tmpdir=%corvane_tmpbase%\corvane-join-%RANDOM%-%RANDOM%"
mkdir "%corvane_tmpdir%" >nul 2>nul
if errorlevel 1 goto :make_tmp
set "corvane_tmp=%corvane_tmpdir%\digest.txt"
)";

// Finds a tool that gives checksums on the PATH (never in the parts'
// folder), trying it on this script's own file.
QByteArray toolLines(const QString &scriptName)
{
    return QByteArray(kTemporaryFolder)
        + "set \"corvane_certutil=\"\n"
          "set \"corvane_powershell=\"\n"
          "for %%x in (certutil.exe) do set \"corvane_certutil=%%~$PATH:x\"\n"
          "for %%x in (powershell.exe) do set \"corvane_powershell=%%~$PATH:x\"\n"
          "set \"corvane_tool=certutil\"\n"
          "set \"corvane_skip=skip=1\"\n"
          "if not defined corvane_certutil goto :try_powershell\n"
        + digestLines(scriptName)
        + "if defined corvane_digest goto :checksums\n"
          ":try_powershell\n"
          "set \"corvane_tool=powershell\"\n"
          "set \"corvane_skip=\"\n"
          "if not defined corvane_powershell goto :no_tool\n"
        + digestLines(scriptName)
        + "if defined corvane_digest goto :checksums\n"
          ":no_tool\n"
          "echo Neither certutil nor PowerShell gives checksums here: the parts' checksums are not checked.\n"
          "goto :join\n"
          ":no_tmp\n"
          "echo No temporary folder can be made for the checksums: the parts' checksums are not checked.\n"
          "goto :join\n"
          ":checksums\n";
}

// The checksum the checksum file gives part `number`, into corvane_want,
// when the line of that number names the part, as a split writes the file
// (a "*" before the name is sha256sum's binary mark); corvane_listed says
// whether it does. The line's fields are taken into variables by a FOR
// that holds no name in its lines (its variables would be replaced inside
// one), and compared under delayed expansion.
QByteArray wantLines(int64_t number, const QString &name, const QString &checksumFile)
{
    const QByteArray skip = number > 1 ? "skip=" + QByteArray::number(qlonglong(number - 1)) + " " : QByteArray();
    return "set \"corvane_want=\"\n"
           "set \"corvane_field=\"\n"
           "set \"corvane_seen=\"\n"
           "set \"corvane_listed=\"\n"
           "for /f \"usebackq " + skip + "tokens=1,*\" %%a in (" + quoted(checksumFile) + ") do (\n"
           "if not defined corvane_seen (\n"
           "set \"corvane_seen=1\"\n"
           "set \"corvane_want=%%a\"\n"
           "set \"corvane_field=%%b\"\n"
           ")\n"
           ")\n"
           "set \"corvane_part=" + literal(name) + "\"\n"
           "setlocal EnableDelayedExpansion\n"
           "if \"!corvane_field!\"==\"!corvane_part!\" set \"corvane_listed=1\"\n"
           "if \"!corvane_field!\"==\"*!corvane_part!\" set \"corvane_listed=1\"\n"
           "endlocal & set \"corvane_listed=%corvane_listed%\"\n";
}

QByteArray errorLine(const QByteArray &text) { return ">&2 echo " + text + "\n"; }

} // namespace

QString windowsJoinScriptName(const QString &fileName) { return fileName + QStringLiteral(".join.cmd"); }

QByteArray windowsJoinScriptHead() { return "@echo off\r\nrem Corvane join script\r\n"; }

JoinScript windowsJoinScript(const JoinScriptSet &set)
{
    const QString scriptName = windowsJoinScriptName(set.fileName);
    const QStringList names = QStringList{set.fileName, set.checksumFileName, scriptName} + set.partNames;
    bool ascii = true;
    for (const QString &name : names) {
        if (!usableName(name))
            return {QByteArray(), name};
        ascii = ascii && isAscii(name);
    }

    const qsizetype count = set.partNames.size();
    const QByteArray of = " of " + number(count);
    const QByteArray target = quoted(set.fileName);
    const QByteArray sums = quoted(set.checksumFileName);
    int64_t total = 0;
    for (const int64_t size : set.partSizes)
        total += size;

    QByteArray text = kHead;
    if (!ascii)
        text += kUtf8;
    text += "cd /d \"%~dp0\"\n";
    if (!ascii)
        text += "if not exist " + quoted(scriptName) + " goto :no_utf8\n";
    text += "if exist " + target + " goto :target_exists\n"
            "echo Checking " + number(count) + " parts...\n";
    for (qsizetype k = 0; k < count; ++k) {
        const QByteArray part = "Part " + number(k + 1) + of;
        text += "for %%F in (" + quoted(set.partNames[k]) + ") do (\n"
                "if not exist \"%%~F\" (\n"
            + errorLine(part + " is missing: \"%%~F\"") + "goto :end\n)\n"
            + "if not \"%%~zF\"==\"" + number(set.partSizes[k]) + "\" (\n"
            + errorLine(part + " holds %%~zF bytes, not " + number(set.partSizes[k]) + ": \"%%~F\"")
            + "goto :end\n)\n)\n";
    }

    text += "set \"corvane_checked=sizes\"\n"
            "if not exist " + sums + " goto :join\n"
        + wantLines(1, set.partNames.value(0), set.checksumFileName)
        + "if not defined corvane_listed (\n"
          "echo " + sums + " does not list part 1: the parts' checksums are not checked.\n"
          "goto :join\n"
          ")\n"
        + toolLines(scriptName);
    for (qsizetype k = 0; k < count; ++k) {
        const QByteArray part = "Part " + number(k + 1) + of;
        text += wantLines(k + 1, set.partNames[k], set.checksumFileName)
            + "if not defined corvane_listed (\n"
            + errorLine(part + " is not listed in " + sums + ": " + quoted(set.partNames[k])) + "goto :end\n)\n"
            + digestLines(set.partNames[k])
            // The tool's line is hexadecimal digits (in pairs with blanks
            // between on older systems); the checksum file's field is
            // compared under delayed expansion only.
            + "if defined corvane_digest set \"corvane_digest=%corvane_digest: =%\"\n"
              "setlocal EnableDelayedExpansion\n"
              "set \"corvane_same=\"\n"
              "if defined corvane_digest if /i \"!corvane_digest!\"==\"!corvane_want!\" set \"corvane_same=1\"\n"
              "endlocal & set \"corvane_same=%corvane_same%\"\n"
              "if not defined corvane_same (\n"
            + errorLine(part + " differs from its checksum in " + sums + ": " + quoted(set.partNames[k]))
            + "goto :end\n)\n";
    }
    text += "set \"corvane_checked=sizes and checksums\"\n"
            ":join\n"
            "echo All " + number(count) + " parts have their %corvane_checked%.\n"
            "if exist " + target + " goto :target_exists\n"
            "echo Joining them into " + target + "...\n";
    int64_t written = 0;
    for (qsizetype k = 0; k < count; ++k) {
        const QByteArray part = quoted(set.partNames[k]);
        written += set.partSizes[k];
        text += k == 0 ? "copy /b " + part + " " + target + " >nul 2>nul\n"
                       : "copy /b " + target + " + " + part + " " + target + " >nul 2>nul\n";
        text += "for %%F in (" + target + ") do (\n"
                "if not \"%%~zF\"==\"" + number(written) + "\" (\n"
                "set \"corvane_at=" + number(k + 1) + "\"\n"
                "goto :join_failed\n)\n)\n";
    }
    text += "echo Joined " + number(count) + " parts into " + target + " (" + number(total) + " bytes).\n"
            "set \"corvane_rc=0\"\n"
            "goto :end\n"
            ":join_failed\n"
            "del /f /q " + target + " >nul 2>nul\n"
        + errorLine("Joining failed at part %corvane_at%" + of + ". The joined file was removed.")
        + "goto :end\n"
          ":target_exists\n"
        + errorLine(target + " already exists here and is left as it is: nothing was joined.")
        + "goto :end\n"
          ":no_utf8\n"
        + errorLine("The names of these parts need the UTF-8 code page 65001, which this command processor "
                    "does not offer: nothing was joined.")
        + ":end\n"
          "if defined corvane_tmpdir rd /s /q \"%corvane_tmpdir%\" >nul 2>nul\n"
          "if defined corvane_cp chcp %corvane_cp% >nul 2>nul\n"
          // Started by a double click, the window would close before its
          // last words are read.
          "pause\n"
          "endlocal & exit /b %corvane_rc%\n";
    return {windowsJoinScriptHead() + text.replace("\n", "\r\n"), QString()};
}

} // namespace corvane
