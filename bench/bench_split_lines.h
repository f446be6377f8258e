#pragma once
// bench_split --csv: splits at line ends, by records and with the header
// repeated against coreutils split -C (bench_split_lines.cpp).
#include "slowtarget.h"

#include <QStringList>

// The program's arguments without "--csv"; returns the exit code.
int runCsvBench(QStringList args);
