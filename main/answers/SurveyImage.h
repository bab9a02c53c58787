// A picture (optionally with a video) placed in a questionnaire, kept in the questionnaire's
// Images and found there by its path.
//
// File element "Image" with all twelve attributes, in this order, empty ones included:
//   src alt alignment border hspace vspace link target dynsrc loopdelay loop start
// When read, a missing text attribute gives the empty text (so a file without alt and loop gives
// an empty alternative text and loop) and a missing or empty number gives 0.
//
// Stored paths may come from Windows documents: "\" and "/" both separate folders.
#pragma once

#include "host/xml/XmlDocument.h"
#include "model/ISurveyImage.h"

#include <QString>
#include <cstdint>

class SurveyImage : public ISurveyImage {
public:
    // A new image: the alternative text "[image]", the loop "0", the rest empty or 0.
    explicit SurveyImage(const QString& imagePath = QString());

    QString ImagePath() const override { return mImagePath; }
    void setImagePath(const QString& path) { mImagePath = path; }
    QString AltTag = QStringLiteral("[image]");
    QString alignment;
    int16_t Border = 0;
    int16_t HSpace = 0;
    int16_t VSpace = 0;
    QString Hyperlink;
    QString LinkTarget;
    QString VideoPath;
    int32_t VideoLoopDelay = 0;
    QString VideoLoop = QStringLiteral("0"); // a count or "infinite"
    QString VideoStart; // "fileopen" or "mouseover"

    // Reads the twelve attributes of an Image element. A number attribute that does not convert
    // goes to the caller. Linear in the element.
    void XmlLoad(const ::XmlNode& ImageElement);
    // A new Image element (InlineImage changes nothing); the null node after a failure reported
    // as "SurveyImage.XmlNode".
    ::XmlNode XmlNode(XmlDocument& XmlDoc, bool InlineImage) const;
    // The file name part of ImagePath / VideoPath: the picture's name beside published pages.
    QString ImageName() const;
    QString VideoName() const;
    // The tag the designer's text view holds for the picture:
    // <img src="file:///..." alt="[image]">, the address being SurveyImage_FileUrl of the path as
    // stored with its blanks as "%20", written as an attribute value ("&" as "&amp;"). The page
    // generator finds it (ignoring case) and puts ImageTag in its place.
    QString TXTag() const;
    // The picture's tag for a survey page: an optional link around an img element whose source is
    // the local file's address (UseLocalPath: a preview; a relative path is taken from
    // BaseFolder, the questionnaire's folder) or RemotePath followed by the file name escaped as
    // a part of an address. Every value is escaped for an HTML attribute: the alternative text and
    // the link are the user's texts. A link that would run a script is left out.
    QString ImageTag(bool UseLocalPath, const QString& RemotePath, const QString& BaseFolder = QString()) const;
    // Takes every field but the path over from the image of the previous parse.
    void AddProperties(ISurveyImage& OldImage) override;

private:
    QString mImagePath;
};

// The picture's file address as the designer names it: "file:///" and the path as stored, "\"
// turned into "/" and nothing else changed ("C:\a b.gif" gives "file:///C:/a b.gif", "/pics/a.gif"
// gives "file:///pics/a.gif", a relative "a.gif" gives "file:///a.gif"). It names the picture in
// the designer's HTML; it is not an address a browser is given (LocalFileUrl is).
QString SurveyImage_FileUrl(const QString& path);
