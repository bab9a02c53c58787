/*
 * Creates an essay question, takes over settings from an older one, reads its size from format
 * commands and carries it to and from XML. Rows and Cols are the state that size parsing, loading
 * and writing share; they are held as text and passed on without a check.
 */
#include "questions/QEssay.h"

#include "host/AppError.h"
#include "host/CoreCollection.h"
#include "host/Debug.h"
#include "host/xml/TextDictionary.h"
#include "host/xml/XML_Extensions.h"
#include "model/QuestionXml.h"

std::shared_ptr<QEssay> QEssay::create()
{
    // The constructor is protected, which rules out std::make_shared here.
    std::shared_ptr<QEssay> question(new QEssay);
    question->Properties();
    return question;
}

void QEssay::AddProperties(IQuestion& OldQuestion)
{
    guarded(QStringLiteral("AddProperties"), [&] {
        if (OldQuestion.XMLType() != XMLType())
            return;
        adoptProperties(OldQuestion);
    });
}

void QEssay::setChoiceList(const std::shared_ptr<::ChoiceList>&)
{
    throw AppError(438, QStringLiteral("Not supported: an essay question has no choice list."));
}

void QEssay::ParseFormatCommands(const TextDictionary& FormatCommands)
{
    guarded(QStringLiteral("QEssay.ParseFormatCommands"), [&] {
        if (!FormatCommands.Exists(QStringLiteral("SIZE")))
            return;
        // The number of bars gives the rows and the first item the columns: "60|60|60|" gives Rows
        // "3" and Cols "60". An empty series gives Rows "0" and an empty Cols.
        const QString series = FormatCommands.Item(QStringLiteral("SIZE")).remove(QLatin1Char('"'));
        Rows = QString::number(series.count(QLatin1Char('|')));
        Cols = series.section(QLatin1Char('|'), 0, 0);
    });
}

std::shared_ptr<CoreCollection> QEssay::Topics()
{
    return std::make_shared<CoreCollection>();
}

XmlNode QEssay::XmlNode(XmlDocument& XmlDoc)
{
    return guarded(QStringLiteral("QEssay.XmlNode"), ::XmlNode(), [&] {
        ::XmlNode element = QuestionXml_Node(*this, XmlDoc);
        element.setAttribute(QStringLiteral("rows"), Rows);
        element.setAttribute(QStringLiteral("cols"), Cols);
        return element;
    });
}

void QEssay::XmlLoad(const ::XmlNode& QstElement)
{
    QuestionXml_Load(*this, QstElement);
    Rows = XML_GetStrAttribute(QstElement, QStringLiteral("rows"), QStringLiteral("3"));
    Cols = XML_GetStrAttribute(QstElement, QStringLiteral("cols"), QStringLiteral("62"));
}
