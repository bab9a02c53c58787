// The reader of the FTP client's remote directory listings: Unix long-listing lines and MS-DOS
// lines into entries. Linear in the text.
#pragma once

#include "CFtpFiles.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>

namespace FtpListing {

// The entries of a listing's text; lines that give no entry are passed over.
std::unique_ptr<CFtpFiles> ParseDirectoryListing(const QString& text, QDate today = QDate::currentDate());
// The nine (Unix) or four (MS-DOS) fields of one listing line.
QStringList SplitListingLine(const QString& line);
// The date of a Unix listing line; null when a field cannot be read.
QDateTime ListingDate(const QString& day, const QString& month, const QString& yearOrTime, QDate today);

} // namespace FtpListing
