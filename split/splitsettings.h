#pragma once
// The auto-split page's choices kept between runs of the program, in the
// user's settings file (an INI file on every system, so that tests can put
// it elsewhere with QSettings::setPath).
namespace corvane {

// Whether splits write a checksum file; off until the user turns it on.
bool checksumsWanted();
void setChecksumsWanted(bool wanted);

// Whether splits write join scripts beside the parts; off until turned on.
bool joinScriptsWanted();
void setJoinScriptsWanted(bool wanted);
// How splits cut, each off until the user turns it on: at line ends, by the
// records of a CSV or TSV file (for files of other names: a file named .csv
// or .tsv is cut by records whatever this says), with the first line
// repeated in every part.
bool lineEndsWanted();
void setLineEndsWanted(bool wanted);
bool recordsWanted();
void setRecordsWanted(bool wanted);
bool repeatedFirstLineWanted();
void setRepeatedFirstLineWanted(bool wanted);

} // namespace corvane
