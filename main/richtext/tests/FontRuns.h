// The text of a rich-text control with its font runs, for tests that compare what writers put
// into a control: every run that is not plain text in the designer's default font is written
// "{look|text}" (look: the family when it is another one, then b, i, u, the size when it is not
// 12 points, the colour when it is not black, joined by ","). A tab is "\t", a line break "\v",
// a paragraph end a new line, one that is a page break "\f" and a new line; a table is written
// "[table RxC]", each cell "[r,c]" before its text and "[/table]" after the last.
#pragma once

#include "richtext/RichText.h"
#include "richtext/RichTextLook.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace FontRunsTest {

inline QString look(const QTextCharFormat& format, const QTextDocument& document)
{
    QStringList parts;
    QString family = format.fontFamilies().toStringList().value(0);
    if (family.isEmpty())
        family = document.defaultFont().family();
    if (family.compare(RichText_DefaultFamily(), Qt::CaseInsensitive) != 0)
        parts << family;
    if (format.fontWeight() >= QFont::DemiBold)
        parts << QStringLiteral("b");
    if (format.fontItalic())
        parts << QStringLiteral("i");
    if (format.fontUnderline())
        parts << QStringLiteral("u");
    const double points = format.fontPointSize() > 0 ? format.fontPointSize() : document.defaultFont().pointSizeF();
    if (qRound(points) != 12)
        parts << QString::number(points) + QStringLiteral("pt");
    if (format.foreground().style() != Qt::NoBrush && format.foreground().color() != QColor(Qt::black))
        parts << format.foreground().color().name();
    return parts.join(u',');
}

inline QString escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == u'\t')
            out += QLatin1String("\\t");
        else if (c == QChar::LineSeparator)
            out += QLatin1String("\\v");
        else if (c == QChar::ObjectReplacementCharacter)
            out += QLatin1String("[picture]");
        else
            out += c;
    }
    return out;
}

inline QString fontRuns(const RichText& tx)
{
    const QTextDocument& document = *tx.document();
    QString out;
    const QTextTable* table = nullptr;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor at(const_cast<QTextDocument*>(&document));
        at.setPosition(block.position());
        const QTextTable* current = at.currentTable();
        if (current != table) {
            if (table)
                out += QLatin1String("[/table]\n");
            if (current)
                out += QStringLiteral("[table %1x%2]\n").arg(current->rows()).arg(current->columns());
            table = current;
        }
        if (current) {
            const QTextTableCell cell = current->cellAt(at);
            if (cell.firstPosition() == block.position())
                out += QStringLiteral("[%1,%2]").arg(cell.row() + 1).arg(cell.column() + 1);
        }
        // Fragments of one look (their formats may differ in what is not shown) make one run.
        QString pendingLook, pending;
        const auto flush = [&] {
            out += pendingLook.isEmpty() ? pending : u'{' + pendingLook + u'|' + pending + u'}';
            pending.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString runLook = look(fragment.charFormat(), document);
            if (runLook != pendingLook && !pending.isEmpty())
                flush();
            pendingLook = runLook;
            pending += escaped(fragment.text());
        }
        flush();
        if (block.next().isValid()) {
            if (block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysAfter)
                out += QLatin1String("\\f");
            out += u'\n';
        }
    }
    if (table)
        out += QLatin1String("[/table]\n");
    return out;
}

} // namespace FontRunsTest
