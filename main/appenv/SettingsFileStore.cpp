#include "appenv/SettingsFileStore.h"

#include "appenv/FileCopy.h"
#include "host/AppError.h"
#include "host/Runtime.h"
#include "textlib/Lst_Files.h"
#include "textlib/Lst_Parse.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

SettingsFileStore::SettingsFileStore(const QString& path)
    : mPath(path)
{
}

QString SettingsFileStore::backupPath() const
{
    const QFileInfo info(mPath);
    return info.dir().filePath(info.completeBaseName() + QLatin1String(".IN1"));
}

int SettingsFileStore::readLines(StrList& list)
{
    return Lst_Read(mPath, list);
}

void SettingsFileStore::load()
{
    mKeepFile = false;
    if (!entryExists(mPath)) {
        QFile created(mPath);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            setLines({});
            throw AppError(Rt::ErrPathFileAccess,
                QLatin1String("The settings file ") + mPath + QLatin1String(" cannot be created: ")
                    + created.errorString());
        }
    }

    StrList list;
    const int status = readLines(list);
    if (status == 0) {
        setLines(list.items());
        newGeneration(); // the run's settings: values kept from earlier ones are read again
        return;
    }

    // The run starts from the defaults. Its settings replace the file at exit, so what the file
    // held must survive beside it first.
    setLines({ QString() });
    if (AppEnvFiles::copyReplacing(mPath, backupPath()))
        return;
    if (std::rename(QFile::encodeName(mPath).constData(), QFile::encodeName(backupPath()).constData()) == 0)
        return;
    mKeepFile = true;
    throw AppError(status,
        QLatin1String("The settings file ") + mPath + QLatin1String(" cannot be read, and no copy of it can be made; ")
            + QLatin1String("it is left as it is and the settings of this run will not be saved."));
}

void SettingsFileStore::save(bool sort)
{
    if (mKeepFile)
        throw AppError(Rt::ErrPathFileAccess,
            QLatin1String("The settings file ") + mPath
                + QLatin1String(
                    " could not be read at start-up and is kept as it is; the settings of this run are not saved."));
    StrList list(lines());
    if (sort) {
        Lst_Sort(list);
        setLines(list.items());
    }
    const int status = Lst_Write(mPath, true, list, false, QString(), ListFormatLines);
    if (status != 0)
        throw AppError(status, QLatin1String("The settings could not be written to ") + mPath);
}
