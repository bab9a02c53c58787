// The publishing wizard's server profiles in the user's registry: one key per profile under
// "Software\Velmora\Sendwright", named by the profile's label, with its server, directory, log
// switch, user name, hidden password, time-out, passive switch and port, and the fingerprint of
// a server certificate the user accepted although it does not verify ("Accepted Certificate"). The password is stored
// through CommonRoutines::String_Endecode: hidden from a casual look, not encrypted; the hive
// file is private to the user (0600 in a 0700 folder).
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Prompter;
class WebServerObject;

namespace ServerProfileStore {

extern const QString kKey; // "Software\Velmora\Sendwright"

// Every stored profile, in the order the registry lists its keys. A value that cannot be read
// (a switch that is no boolean word or number, a number outside 1 to 32767) keeps the profile's
// default. Each profile tells and asks through `prompts`.
std::vector<std::unique_ptr<WebServerObject>> load(Prompter& prompts);
// Writes the profile's values under its label (empty values are not written).
void save(const WebServerObject& profile);
// Deletes the profile's key with its values; false when there was none.
bool remove(const QString& label);

} // namespace ServerProfileStore
