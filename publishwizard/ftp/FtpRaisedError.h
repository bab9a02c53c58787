// An error that the FTP client passes on to its caller instead of keeping it as its own number:
// a number its tables do not know (a local file that cannot be read, an address the server's
// reply does not hold), with the procedure that met it ("CFtpConnection.ProcessSTORCommand").
#pragma once

#include "host/AppError.h"

#include <QString>

class FtpRaisedError : public AppError {
public:
    FtpRaisedError(int number, const QString& text, QString source);

    const QString& source() const { return mSource; }

private:
    QString mSource;
};
