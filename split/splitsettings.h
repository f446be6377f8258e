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

} // namespace corvane
