// The two texts of an e-mail trigger in the form a trigger stores them and in the form the
// E-mail dialog edits them. The address list is stored as addresses separated by "," with no
// white space at all: a line break or tab pasted into the box never reaches a stored trigger,
// whose addresses later become mail recipients. A message stores each line break as two line
// feeds and is edited with CR LF line breaks; a single line feed is no line break in either form
// and travels unchanged.
#pragma once

#include <QString>
#include <QStringList>

namespace TriggerTexts {

// The stored message as the message box shows it: every LF LF pair, left to right and without
// overlapping, becomes CR LF.
QString MessageForEditing(const QString& stored);
// The edited message as a trigger stores it: every CR LF becomes LF LF.
QString MessageForStoring(const QString& edited);
// The edited address list as a trigger stores it: every white-space character (blank, tab, CR,
// LF and the other Unicode spaces) removed, nothing else changed.
QString AddressesForStoring(const QString& edited);
// The address box after addresses picked in the address book: each one follows what the box
// holds after a ",", with every "SMTP:" (in exactly that case) removed. Nothing is cleared or
// de-duplicated.
QString AppendPickedAddresses(const QString& box, const QStringList& picked);

} // namespace TriggerTexts
