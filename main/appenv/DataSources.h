// The ODBC data sources of the user and the machine, as the driver manager (unixODBC) lists
// them: the ones the program can store responses in, and the kind of database one reaches, so
// that the SQL stores can adapt their statements.
#pragma once

#include "host/CoreCollection.h"

#include <QList>
#include <QPair>
#include <QString>

// The setting "SupportedDrivers": driver descriptions, separated by "|", whose data sources are
// offered beside those of Oracle and Sybase drivers. The default also names the driver that
// Debian's MariaDB ODBC package registers.
QString DefaultSupportedDrivers();

// Every data source the driver manager knows, in its order: (name, driver description). Empty
// when no ODBC environment can be made; an AppError naming the driver manager's library when it
// cannot be loaded (it is loaded on the first call, never at start-up). A name or description that does not fit the
// 1024-byte buffers ends the list, as the driver manager then answers with more than plain success.
QList<QPair<QString, QString>> ODBC_DataSources();

// The data sources whose driver description contains "Oracle" or "Sybase" or equals one of the
// "SupportedDrivers" names (all case-sensitive): item = the name, key = name " - " description,
// sorted. Failures are reported as "GetValidDSNEntries" and give an empty collection.
CoreCollection GetValidDSNEntries();

// "Oracle", "SQL Server", "MySQL", "DB2" or "Sybase": the first of these words (in this order,
// case-sensitive) that the driver description of the data source contains; its name is compared
// without regard to case. A MariaDB driver counts as MySQL. The empty text for an unknown data
// source or driver; failures are reported as "GetDatabaseForDSN".
QString GetDatabaseForDSN(const QString& DSN);
// The classification of one driver description by the rule above.
QString DatabaseKindOfDriver(const QString& description);
