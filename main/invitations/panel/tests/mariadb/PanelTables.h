// The panel's tables made in a test's database by the script the project ships.
#pragma once

#include "datastores/DbConnection.h"

#include <QFile>
#include <gtest/gtest.h>

inline void makePanelTables(DbConnection& db)
{
    QFile script(QStringLiteral(QUORVEX_SCRIPTS_DIR "/../data/Settings/panel-tables.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    QString text;
    for (const QString& line : QString::fromUtf8(script.readAll()).split(u'\n')) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            text += line + u'\n';
    }
    for (const QString& statement : text.split(u';')) {
        if (!statement.trimmed().isEmpty())
            db.execute(statement);
    }
}
