// The publishing wizard's rules without its window: the folder named on the command line and the
// files to publish, and the checks of the profile panels (name, server, user) with the message
// and the field each refusal points at.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace SendwrightRules {

// The text the folder is read from: the program's arguments joined by one blank, each argument
// that holds no double quote and does not begin with "-" put between double quotes (the main
// program passes "-fiwnup" and the folder as two arguments).
QString CommandLineText(const QStringList& arguments);

// The folder and its files, or the message that ends the program.
struct Start {
    QString folder;
    QStringList files; // full paths of the folder's own files, in name order
    QString message; // empty when the folder can be published
};
// The text must hold exactly two double quotes; the folder is between them, must exist and hold
// at least one file (files in its subfolders are not published).
Start checkCommandLine(const QString& text);

// The field a refusal points the user at.
enum class Field { Name, Server, Timeout, Port, UserName, Password };
struct Refusal {
    QString message;
    Field field;
};

// Panel 3: the profile's name. `otherLabels` are the labels of the stored profiles other than
// the one being edited; registry keys ignore case, so a name equal to one of them without regard
// to case is taken. A "\" would split the name into keys, a control character cannot be stored.
std::optional<Refusal> checkName(const QString& name, const QStringList& otherLabels);
// Panel 4: the server, the time-out and the port (numbers from 1 to 32767).
std::optional<Refusal> checkServer(const QString& server, const QString& timeout, const QString& port);
// Panel 5: the user name and the password typed twice.
std::optional<Refusal> checkUser(const QString& userName, const QString& password, const QString& confirmation);

} // namespace SendwrightRules
