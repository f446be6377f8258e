// The POSIX sh join script. Every name stands in single quotes, where the
// shell takes every byte literally; a quote in a name is closed, escaped and
// reopened ('\''). Names are only ever passed as quoted arguments, after
// "./" so that none reads as an option, and printed with printf '%s'.
#include "split/checksumfile.h"
#include "split/joinscripts.h"

namespace corvane {

namespace {

QByteArray quoted(const QByteArray &bytes)
{
    QByteArray out = "'";
    for (const char c : bytes) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

QByteArray quoted(const QString &name) { return quoted(name.toUtf8()); }

QByteArray number(int64_t n) { return QByteArray::number(qlonglong(n)); }

// How the checksum file writes the name, as one string: an escaped name's
// line starts with a backslash, and no plain name holds one.
QByteArray checksumKey(const QString &name)
{
    const ChecksumName written = checksumName(name);
    return written.escaped ? "\\" + written.field : written.field;
}

const char *const kHead = R"(# Joins the numbered parts that lie beside this script into the file they
# were cut from. It first checks that every part is there with its size and,
# when the checksum file lies beside them and sha256sum or shasum is found,
# that every part has its SHA-256 checksum; it names the first part that is
# missing or differs. The joined file is written beside the parts, never over
# an existing file, and removed again when joining fails.
# Run it with: sh <the name of this file>
LC_ALL=C
export LC_ALL
unset CDPATH
case $0 in
*/*) cd -- "${0%/*}" || exit 1 ;;
esac

)";

const char *const kFunctions = R"(
fail() {
	printf '%s\n' "$*" >&2
	exit 1
}

# Part $1 must be a file of $3 bytes named $2.
check_size() {
	[ -f "./$2" ] || fail "Part $1 of $count is missing: \"$2\""
	size=$(wc -c < "./$2") || fail "Part $1 of $count cannot be read: \"$2\""
	size=${size##* }
	[ "$size" = "$3" ] || fail "Part $1 of $count holds $size bytes, not $3: \"$2\""
}

# The SHA-256 of the file $1, by the tool that was found.
digest_of() {
	if [ "$checker" = sha256sum ]; then
		digest=$(sha256sum < "./$1")
	else
		digest=$(shasum -a 256 < "./$1")
	fi || return 1
	digest=${digest%% *}
}

# Part $1, named $2, must have the checksum that the checksum file gives it.
check_sum() {
	eval "want=\${want_$1-}"
	[ -n "$want" ] || fail "Part $1 of $count is not listed in \"$sums\": \"$2\""
	digest_of "$2" || fail "Part $1 of $count cannot be read: \"$2\""
	[ "$digest" = "$want" ] || fail "Part $1 of $count differs from its checksum in \"$sums\": \"$2\""
}

# Takes the checksum of every part from the checksum file, in one pass.
read_sums() {
	cr=$(printf '\r')
	digits='????????????????????????????????????????????????????????????????'
	while IFS= read -r line || [ -n "$line" ]; do
		line=${line%"$cr"}
		mark=
		case $line in
		\\*) mark='\'; line=${line#?} ;;
		esac
		rest=${line#$digits}
		hash=${line%"$rest"}
		case $hash in
		''|*[!0-9a-f]*) continue ;;
		esac
		case $rest in
		'  '*|' *'*) number_of "$mark${rest#??}" ;;
		*) continue ;;
		esac
		[ "$number" -gt 0 ] && eval "want_$number=\$hash"
	done < "./$sums"
}

if [ -e "./$target" ] || [ -h "./$target" ]; then
	fail "\"$target\" already exists here and is left as it is: nothing was joined."
fi

printf '%s\n' "Checking $count parts..."
)";

const char *const kChecksums = R"(
checked="sizes"
if [ -f "./$sums" ]; then
	if command -v sha256sum > /dev/null 2>&1; then
		checker=sha256sum
	elif command -v shasum > /dev/null 2>&1; then
		checker=shasum
	else
		checker=
	fi
	if [ -z "$checker" ]; then
		printf '%s\n' "Neither sha256sum nor shasum is installed: the parts' checksums are not checked."
	else
		read_sums
		if [ -z "${want_1-}" ]; then
			printf '%s\n' "\"$sums\" does not list part 1: the parts' checksums are not checked."
		else
)";

const char *const kJoinStart = R"(			checked="sizes and checksums"
		fi
	fi
fi
printf '%s\n' "All $count parts have their $checked."

# The joined file is made only where none stands; from then on a failure or
# an interruption removes it.
set -C
: > "./$target" || fail "\"$target\" cannot be made here: nothing was joined."
set +C
trap 'rm -f -- "./$target"; exit 1' HUP INT TERM
joined() {
	rm -f -- "./$target"
	fail "Joining failed at part $1 of $count: \"$2\". The joined file was removed."
}
printf '%s\n' "Joining them into \"$target\"..."
)";

const char *const kTail = R"(size=$(wc -c < "./$target")
size=${size##* }
if [ "$size" != "$total" ]; then
	rm -f -- "./$target"
	fail "The joined file held $size bytes, not $total, and was removed."
fi
trap - HUP INT TERM
printf '%s\n' "Joined $count parts into \"$target\" ($total bytes)."
)";

} // namespace

QString posixJoinScriptName(const QString &fileName) { return fileName + QStringLiteral(".join.sh"); }

QByteArray posixJoinScriptHead() { return "#!/bin/sh\n# Corvane join script\n"; }

JoinScript posixJoinScript(const JoinScriptSet &set)
{
    const qsizetype count = set.partNames.size();
    int64_t total = 0;
    for (const int64_t size : set.partSizes)
        total += size;

    QByteArray text = posixJoinScriptHead();
    text += kHead;
    text += "target=" + quoted(set.fileName) + "\n";
    text += "sums=" + quoted(set.checksumFileName) + "\n";
    text += "count=" + number(count) + "\n";
    text += "total=" + number(total) + "\n\n";

    text += "# The number of the part that a checksum line names (as the line writes\n"
            "# the name), or 0.\n"
            "number_of() {\n"
            "\tcase $1 in\n";
    for (qsizetype k = 0; k < count; ++k)
        text += "\t" + quoted(checksumKey(set.partNames[k])) + ") number=" + number(k + 1) + " ;;\n";
    text += "\t*) number=0 ;;\n"
            "\tesac\n"
            "}\n";

    text += kFunctions;
    for (qsizetype k = 0; k < count; ++k)
        text += "check_size " + number(k + 1) + " " + quoted(set.partNames[k]) + " " + number(set.partSizes[k])
            + "\n";
    text += kChecksums;
    for (qsizetype k = 0; k < count; ++k)
        text += "\t\t\tcheck_sum " + number(k + 1) + " " + quoted(set.partNames[k]) + "\n";
    text += kJoinStart;
    for (qsizetype k = 0; k < count; ++k) {
        const QByteArray part = quoted(set.partNames[k]);
        text += "cat -- " + quoted("./" + set.partNames[k].toUtf8()) + " >> \"./$target\" || joined "
            + number(k + 1) + " " + part + "\n";
    }
    text += kTail;
    return {text, QString()};
}

} // namespace corvane
