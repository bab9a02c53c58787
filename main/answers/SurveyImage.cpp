#include "answers/SurveyImage.h"

#include "host/CoreStringUtil.h"
#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"
#include "textlib/String_Escape.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>
#include <memory>

namespace {
QString lastPart(const QString& path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// An attribute value between double quotes, escaped.
QString attr(const QString& value)
{
    return CoreStringUtil::Enquote(EscapeHtmlAttribute(value));
}
} // namespace

QString SurveyImage_FileUrl(const QString& path)
{
    QString p = path;
    p.replace(u'\\', u'/');
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:/"));
    QString prefix = QStringLiteral("file://");
    if (drive.match(p).hasMatch())
        prefix = QStringLiteral("file:///");
    else if (!p.startsWith(u'/'))
        p = QDir::current().absoluteFilePath(p);
    return prefix + QString::fromLatin1(QUrl::toPercentEncoding(p, QByteArrayLiteral("/:@!$&'()*+,;=-._~")));
}

SurveyImage::SurveyImage(const QString& imagePath)
    : mImagePath(imagePath)
{
}

void SurveyImage::XmlLoad(const ::XmlNode& ImageElement)
{
    mImagePath = XML_GetStrAttribute(ImageElement, QStringLiteral("src"), QString());
    AltTag = XML_GetStrAttribute(ImageElement, QStringLiteral("alt"), QString());
    alignment = XML_GetStrAttribute(ImageElement, QStringLiteral("alignment"), QString());
    Hyperlink = XML_GetStrAttribute(ImageElement, QStringLiteral("link"), QString());
    LinkTarget = XML_GetStrAttribute(ImageElement, QStringLiteral("target"), QString());
    VideoPath = XML_GetStrAttribute(ImageElement, QStringLiteral("dynsrc"), QString());
    VideoLoop = XML_GetStrAttribute(ImageElement, QStringLiteral("loop"), QString());
    VideoStart = XML_GetStrAttribute(ImageElement, QStringLiteral("start"), QString());
    Border = XML_GetIntAttribute(ImageElement, QStringLiteral("border"), 0);
    HSpace = XML_GetIntAttribute(ImageElement, QStringLiteral("hspace"), 0);
    VSpace = XML_GetIntAttribute(ImageElement, QStringLiteral("vspace"), 0);
    VideoLoopDelay = XML_GetLongAttribute(ImageElement, QStringLiteral("loopdelay"), 0);
}

::XmlNode SurveyImage::XmlNode(XmlDocument& XmlDoc, bool) const
{
    return guarded(QStringLiteral("SurveyImage.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode e = XmlDoc.createElement(QStringLiteral("Image"));
        e.setAttribute(QStringLiteral("src"), mImagePath);
        e.setAttribute(QStringLiteral("alt"), AltTag);
        e.setAttribute(QStringLiteral("alignment"), alignment);
        e.setAttribute(QStringLiteral("border"), QString::number(Border));
        e.setAttribute(QStringLiteral("hspace"), QString::number(HSpace));
        e.setAttribute(QStringLiteral("vspace"), QString::number(VSpace));
        e.setAttribute(QStringLiteral("link"), Hyperlink);
        e.setAttribute(QStringLiteral("target"), LinkTarget);
        e.setAttribute(QStringLiteral("dynsrc"), VideoPath);
        e.setAttribute(QStringLiteral("loopdelay"), QString::number(VideoLoopDelay));
        e.setAttribute(QStringLiteral("loop"), VideoLoop);
        e.setAttribute(QStringLiteral("start"), VideoStart);
        return e;
    });
}

QString SurveyImage::ImageName() const
{
    return lastPart(mImagePath);
}

QString SurveyImage::VideoName() const
{
    return lastPart(VideoPath);
}

QString SurveyImage::TXTag() const
{
    QString address = SurveyImage_FileUrl(mImagePath);
    address.replace(u' ', QLatin1String("%20"));
    address.replace(u'&', QLatin1String("&amp;"));
    return QLatin1String("<img src=") + CoreStringUtil::Enquote(address) + QLatin1String(" alt=\"[image]\">");
}

QString SurveyImage::ImageTag(bool UseLocalPath, const QString& RemotePath) const
{
    QString tag;
    if (!Hyperlink.isEmpty()) {
        tag += QLatin1String("<a href=") + attr(Hyperlink);
        if (!LinkTarget.isEmpty())
            tag += QLatin1String(" target=") + attr(LinkTarget);
        tag += u'>';
    }
    tag += QLatin1String("<img src=") + attr(UseLocalPath ? SurveyImage_FileUrl(mImagePath) : RemotePath + ImageName());
    if (!alignment.isEmpty())
        tag += QLatin1String(" align=") + attr(alignment);
    if (!AltTag.isEmpty())
        tag += QLatin1String(" alt=") + attr(AltTag);
    if (Border != 0)
        tag += QLatin1String(" border=") + attr(QString::number(Border));
    if (HSpace != 0)
        tag += QLatin1String(" hspace=") + attr(QString::number(HSpace));
    if (VSpace != 0)
        tag += QLatin1String(" vspace=") + attr(QString::number(VSpace));
    if (!VideoPath.isEmpty()) {
        tag += QLatin1String(" dynsrc=")
            + attr(UseLocalPath ? SurveyImage_FileUrl(VideoPath) : RemotePath + VideoName());
        tag += QLatin1String(" loopdelay=") + attr(QString::number(VideoLoopDelay));
        tag += QLatin1String(" loop=") + attr(VideoLoop);
        tag += QLatin1String(" start=") + attr(VideoStart);
    }
    tag += u'>';
    if (!Hyperlink.isEmpty())
        tag += QLatin1String("</a>");
    return tag;
}

void SurveyImage::AddProperties(ISurveyImage& OldImage)
{
    const auto* old = dynamic_cast<SurveyImage*>(&OldImage);
    if (!old)
        return;
    AltTag = old->AltTag;
    alignment = old->alignment;
    Border = old->Border;
    HSpace = old->HSpace;
    VSpace = old->VSpace;
    Hyperlink = old->Hyperlink;
    LinkTarget = old->LinkTarget;
    VideoPath = old->VideoPath;
    VideoLoopDelay = old->VideoLoopDelay;
    VideoLoop = old->VideoLoop;
    VideoStart = old->VideoStart;
}
