/*
 * The display form is trimmed after its conversion, the dictionary form before it, and neither
 * result is stored.
 */
#include "model/QuestionBase.h"

#include "textlib/HtmlFragment.h"
#include "textlib/String_Pieces.h"

QString QuestionBase::DbHeading() const
{
    return XmlHeading();
}

QString QuestionBase::DisplayText() const
{
    return String_TrimCR(AuthoredPlainText(mBody));
}

QString QuestionBase::DDPlainText() const
{
    return AuthoredDictionaryText(String_TrimCR(mBody));
}
