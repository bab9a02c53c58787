// The enterprise settings download: an organisation's settings files arrive in the hidden fields
// of the first form of a page that the update service returns. This file reads those fields from
// the page text, turns them into files and stores the files in the user's folders.
//
// Fields: an <input> whose type is "hidden" (any case) and whose name has at least two
// characters; the name's first letter (exact case) says what the value holds:
//   L  begins a new file; the value is its folder (Location)
//   F  the file's name (begins a new file when none is open)
//   C  the file's contents; completes the file
// A value is decoded twice: once as the browser reads the attribute, once more as the service
// encodes it (so "&amp;lt;" arrives as "<"). Other first letters are reported and skipped.
//
// Received names are input from the network: a Location must be empty or one of the program's
// data folders (any case), a FileName a bare name; anything else is reported and skipped, so no
// file lands outside its folder.
#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>

// One file received.
class EnterpriseFile {
public:
    QString Location;
    QString FileName;
    // The text; for a picture its bytes in Base64.
    QString Contents;
};

// The path of the service on its host.
inline constexpr const char* kEnterpriseServicePath = "/cgi-bin/enterpriseupdate6.cgi";

// The request: the service's base address (scheme, host and port) with the path and the query
// u=<customer name>&c=<customer company>, the values percent-encoded.
QUrl EnterpriseRequestUrl(const QString& serviceBase, const QString& customerName, const QString& customerCompany);
// The installation's service address: the registry value "EnterpriseUpdateService" of the
// product key, else the maker's service.
QString EnterpriseServiceBase();
// Whether the installation names a service of its own. The maker's address stands for a
// service this suite does not have, so the download runs only with one set up.
bool EnterpriseServiceConfigured();

// The hidden fields of the page's first form, in order, as (name, value) with the attribute
// value decoded once. One pass over the text: linear in its length. Entry point for fuzzing.
QList<QPair<QString, QString>> EnterprisePage_HiddenFields(const QString& pageText);
// Builds the files from the fields by the L/F/C rule. A "C" without an open file is reported and
// skipped; after a "C" no file is open, so a later "F" begins a new one.
QList<EnterpriseFile> EnterpriseFiles_FromFields(const QList<QPair<QString, QString>>& fields);
// Both of the above: the files a page carries.
QList<EnterpriseFile> EnterprisePage_Files(const QString& pageText);

// "ENTERPRISE.INI" and "QUORVEXA.INI" (any case) belong in the user's settings folder.
bool IsUserFile(const QString& FileName);
// The canonical data folder for a received Location ("styles" gives "Styles"); empty for the
// empty Location; nothing (a null text) for a Location that is not one of them.
QString EnterpriseLocationFolder(const QString& Location);
// Whether the name is a bare file name: not empty, no "/" "\" or ":", not "." or "..", no
// control characters.
bool EnterpriseIsBareFileName(const QString& FileName);

// What storing needs beyond the folders.
struct EnterpriseStoreHooks {
    // Merges a received environments file (a temporary copy) into the program's environments.
    std::function<void(const QString& xmlPath)> mergeEnvironments;
    // Called once after storing when a file arrived for the Styles folder.
    std::function<void()> stylesChanged;
};

// Stores the files in order: the two settings files in the user's settings folder, the rest in
// the per-user data folder's Location sub-folder. "Default.xml" first deletes the user's
// "user.xml"; "environment.xml" is merged, not stored; a picture is decoded from Base64; any
// other file is written as text with a final CR LF. A received QUORVEXA.INI is taken into the
// running settings store, so the store's save at exit keeps it. Names that would leave their
// folder, and targets that are links, are reported as "AddFiles" and skipped; any other failure
// is reported as "AddFiles" and ends the storing. Returns how many files were stored or merged.
int AddFiles(const QList<EnterpriseFile>& Files, const EnterpriseStoreHooks& hooks);

// Program-wide notices of received settings, for windows that show them.
class EnterpriseNotices : public QObject {
    Q_OBJECT
signals:
    // Style sheets arrived: the style-sheet lists should be refilled.
    void stylesChanged();
};
EnterpriseNotices& enterpriseNotices();
