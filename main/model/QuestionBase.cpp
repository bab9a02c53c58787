#include "model/QuestionBase.h"

#include "host/CoreStringUtil.h"
#include "textlib/String_Html.h"
#include "textlib/String_Pieces.h"

QString QuestionBase::DbHeading() const
{
    return XmlHeading();
}

QString QuestionBase::DisplayText() const
{
    return String_TrimCR(String_FromHTM(CoreStringUtil::HtmlDecode(mBody)));
}

QString QuestionBase::DDPlainText() const
{
    return String_StripTags(CoreStringUtil::HtmlDecode(String_TrimCR(mBody)));
}
