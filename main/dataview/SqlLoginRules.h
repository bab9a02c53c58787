// The rules of the login dialogs and the table picker apart from their widgets: the remembered
// data source names, the connection descriptor built from what was typed ("DSN|user|password|
// schema", fields by position), what is refused before a descriptor is made, and the rows of the
// survey list.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class DbLoginRules {
public:
    // The remembered data source names: settings "DSN Count" and "DSN(1)" ... in list order.
    static QStringList BuildDsnCollection();
    static void SaveDsnCollection(const QStringList& names);
    // The list with the name as its most recent (first) entry, an earlier entry of it removed.
    static QStringList addRecent(QStringList names, const QString& name);
    // The names the drop-down offers: the remembered ones (most recent first), then the data
    // sources of the machine (Browse's entries "DSN - driver") that are not among them, in their
    // order; each name once, compared without regard to case as the driver manager compares them.
    static QStringList offeredDsns(const QStringList& remembered, const QStringList& machineEntries);
    // The name the dialog proposes: the enterprise "DSN" when set, else the first remembered.
    static QString initialDsn(const QString& enterpriseDsn, const QStringList& names);
    static bool okEnabled(const QString& dsn) { return !dsn.isEmpty(); }
    // The data source of a Browse choice "DSN - driver": the text before the first " -".
    static QString dsnOfChoice(const QString& choice);

    struct Typed {
        QString dsn;
        QString user;
        QString password;
        QString schema;
        bool trusted = false;
    };
    // The descriptor: the DSN alone with a trusted connection or no user name; else the user,
    // the password when it or a schema is given, and the schema.
    static QString descriptor(const Typed& typed);
    // Why the typed values cannot make a descriptor ("|" would split a field), or "".
    static QString refusal(const Typed& typed);
};

// One survey of the table picker: its name and its project id.
struct SurveyEntry {
    QString name;
    QString projectId;
};

class TableSelectorRules {
public:
    // The grid rows, one per survey in the order given: project id, then survey name.
    static QList<QStringList> rows(const QList<SurveyEntry>& surveys);
    // The survey of a row's texts (column 1), "" for none.
    static QString selectedTable(const QStringList& rowTexts) { return rowTexts.value(1); }
};
