/*
 * Builds the names that a matrix's column group and its cells go by, from a heading stem, the
 * column position and a cell number. The matrix is held by a weak reference, so whatever needs its
 * heading or topics goes through parentOrThrow, which raises the object-not-set error when the
 * matrix is gone.
 */
#include "matrix/TableElementCore.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/Runtime.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"

QString TableElementCore::Heading() const
{
    // Dropping the first character removes the stored "Q"; an empty heading stays empty.
    return mOwnHeading.mid(1);
}

void TableElementCore::setHeading(const QString& value)
{
    mOwnHeading = value.isEmpty() ? QString() : QLatin1String("Q") + value;
}

QString TableElementCore::DescriptiveHeading()
{
    const QString matrixHeading = parentOrThrow()->Heading();
    if (mCategory.isEmpty())
        return matrixHeading;
    return matrixHeading + QLatin1Char('-') + JSFromHTML(mCategory);
}

QString TableElementCore::xmlHeadingOrThrow(const QString& procedure)
{
    // The own heading already starts with "Q": a stored "Q5a" at position 2 gives "Q5a_B".
    const QString stem = mOwnHeading.isEmpty() ? parentOrThrow()->XmlHeading() : mOwnHeading;
    // The letter routine goes on past "YZ" (677 is "ZA"); the column names stop there, so that a
    // group's name never depends on how far that routine counts.
    QString letters;
    if (mTableIndex >= 1 && mTableIndex <= kMaxTableIndex)
        letters = String_LetterIndex(mTableIndex);
    else
        Debug_ConditionFailure(procedure + QStringLiteral(" (column position %1)").arg(mTableIndex));
    return stem + QLatin1Char('_') + letters;
}

QString TableElementCore::cellFieldName(int n)
{
    return XmlHeading() + QLatin1Char('_') + QString::number(n);
}

int TableElementCore::topicCount() const
{
    return parentOrThrow()->Topics()->Count();
}

std::shared_ptr<IQuestion> TableElementCore::parentOrThrow() const
{
    // The locked pointer keeps the matrix alive while the caller uses it.
    std::shared_ptr<IQuestion> matrix = mParent.lock();
    if (!matrix)
        throw AppError(Rt::ErrObjectNotSet, QStringLiteral("The column group belongs to no matrix."));
    return matrix;
}

void TableElementCore::notImplemented()
{
    throw AppError(kNotImplemented, QStringLiteral("Not implemented"));
}
