// Helpers of the file tests: the diagnostics file's text, collections as string lists, and a
// file-size limit that makes writes fail part-way the way a full disk does (also for root).
#pragma once

#include "host/AppEnvironment.h"
#include "host/CoreCollection.h"
#include "host/ScriptedPrompter.h"
#include "testsupport/TestEnvironment.h"
#include "testsupport/TestHelpers.h"

#include <QDir>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>

namespace FileTest {

using TestEnv::diagnostics;
using TestEnv::report;

inline QStringList items(const std::optional<CoreCollection>& c)
{
    return c ? c->toStringList() : QStringList { QStringLiteral("<no collection>") };
}

inline QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Everything in the folder, hidden files included: shows leftover temporary files.
inline QStringList folderEntries(const QString& dir)
{
    return sorted(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

using TestEnv::FileSizeLimit;

// A test working in a fresh folder of its own, with the quote character set and every question
// to the user scripted.
class InFolder : public ::testing::Test {
protected:
    explicit InFolder(const char* folder)
        : mFolder(QString::fromLatin1(folder))
    {
    }
    void SetUp() override
    {
        setQuoteChar(QStringLiteral("\""));
        dir = TestEnv::freshDir(mFolder);
    }
    QString path(const QString& name) const { return dir + u'/' + name; }

    ScriptedPrompter prompts;
    QString dir;

private:
    QString mFolder;
};

} // namespace FileTest
