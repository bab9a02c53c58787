/*
 * Holds the picture's settings, moves them to and from XML, and writes the two tags that stand for
 * the picture. TXTag gives the marker kept in the designer's text, and ImageTag gives the markup
 * that replaces it on a page; both start from the same stored path. The path stays as stored, and
 * separators, base folder and escaping are dealt with on copies when an address is needed.
 * AddProperties carries settings over between images, which lets a freshly parsed image regain
 * what its marker does not hold.
 */
#include "answers/SurveyImage.h"

#include "host/Debug.h"
#include "host/xml/XML_Extensions.h"
#include "textlib/String_Escape.h"

#include <QDir>
#include <memory>

namespace {
QString lastPart(const QString& path)
{
    // The later of the two separators decides, so mixed paths work: "C:\pics/a.gif" gives "a.gif".
    // With neither, the result is -1 and the cut at 0 keeps the whole path.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}
} // namespace

QString SurveyImage_FileUrl(const QString& path)
{
    // The path as stored, folders separated by "/". An absolute path of this system brings its
    // own first "/", so "/pics/a.gif" gives "file:///pics/a.gif" as "C:\pics\a.gif" gives
    // "file:///C:/pics/a.gif". Nothing depends on the current folder.
    QString p = path;
    p.replace(u'\\', u'/');
    return (p.startsWith(u'/') ? QStringLiteral("file://") : QStringLiteral("file:///")) + p;
}

namespace {

// The file a stored path names: a relative path lies in BaseFolder (the questionnaire's folder).
QString resolvedPath(const QString& path, const QString& BaseFolder)
{
    QString p = path;
    p.replace(u'\\', u'/');
    // Without a base folder a relative path is returned as it is, with just its separators
    // changed.
    if (QDir::isAbsolutePath(p) || BaseFolder.isEmpty())
        return p;
    return QDir(BaseFolder).absoluteFilePath(p);
}

} // namespace

SurveyImage::SurveyImage(const QString& imagePath)
    : mImagePath(imagePath)
{
}

void SurveyImage::XmlLoad(const ::XmlNode& ImageElement)
{
    // Each field is assigned, so whatever the image held before loading is replaced, the
    // constructor's defaults included.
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
    // The leading "::" is needed because inside the class the plain name XmlNode means this
    // method, not the node type.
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
    // "&" becomes "&amp;" here, and a quote or a bracket of the name the references the
    // designer's HTML holds for them.
    return QLatin1String("<img src=") + QuotedHtmlAttribute(address) + QLatin1String(" alt=\"[image]\">");
}

QString SurveyImage::ImageTag(bool UseLocalPath, const QString& RemotePath, const QString& BaseFolder) const
{
    // A local file as an address a browser loads; a published file by its name, escaped as a
    // part of an address, after the folder the caller gives.
    const auto source = [&](const QString& path, const QString& name) {
        // RemotePath is put directly before the name with no separator added, so it has to end
        // with its own slash: "images/" and "a.gif" give "images/a.gif". The base folder matters
        // just for local paths.
        return UseLocalPath ? LocalFileUrl(resolvedPath(path, BaseFolder)) : RemotePath + EscapeUrlPath(name);
    };
    QString tag;
    // A link that would run a script (javascript:, data:) is left out; the picture stays.
    const bool link = !Hyperlink.isEmpty() && IsSafeLinkAddress(Hyperlink);
    if (link) {
        tag += QLatin1String("<a href=") + QuotedHtmlAttribute(Hyperlink);
        if (!LinkTarget.isEmpty())
            tag += QLatin1String(" target=") + QuotedHtmlAttribute(LinkTarget);
        tag += u'>';
    }
    tag += QLatin1String("<img src=") + QuotedHtmlAttribute(source(mImagePath, ImageName()));
    // From here on an empty text or a zero number leaves its attribute out, unlike the XML
    // element, which stores them all.
    if (!alignment.isEmpty())
        tag += QLatin1String(" align=") + QuotedHtmlAttribute(alignment);
    if (!AltTag.isEmpty())
        tag += QLatin1String(" alt=") + QuotedHtmlAttribute(AltTag);
    if (Border != 0)
        tag += QLatin1String(" border=") + QuotedHtmlAttribute(QString::number(Border));
    if (HSpace != 0)
        tag += QLatin1String(" hspace=") + QuotedHtmlAttribute(QString::number(HSpace));
    if (VSpace != 0)
        tag += QLatin1String(" vspace=") + QuotedHtmlAttribute(QString::number(VSpace));
    // The video attributes depend on the video path alone. Once there is one, the delay, loop and
    // start are written even when 0 or empty.
    if (!VideoPath.isEmpty()) {
        tag += QLatin1String(" dynsrc=") + QuotedHtmlAttribute(source(VideoPath, VideoName()));
        tag += QLatin1String(" loopdelay=") + QuotedHtmlAttribute(QString::number(VideoLoopDelay));
        tag += QLatin1String(" loop=") + QuotedHtmlAttribute(VideoLoop);
        tag += QLatin1String(" start=") + QuotedHtmlAttribute(VideoStart);
    }
    tag += u'>';
    if (link)
        tag += QLatin1String("</a>");
    return tag;
}

void SurveyImage::AddProperties(ISurveyImage& OldImage)
{
    // An image of another class behind the interface gives null here, and this image then keeps
    // its own settings.
    const auto* old = dynamic_cast<SurveyImage*>(&OldImage);
    if (!old)
        return;
    // Values are taken over unconditionally, so an empty or zero value of the old image replaces
    // one set here. The path is left out because it identifies this image.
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
