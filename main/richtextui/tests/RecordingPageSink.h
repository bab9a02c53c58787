// A page sink that records what printing asks of it: "page N" for each page drawn (the page is
// drawn into a small picture too, so drawing is exercised), "sheet" for each new sheet and "end".
#pragma once

#include "richtext/RichText.h"
#include "richtextui/TxPrint.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

class RecordingPageSink final : public TxPageSink {
public:
    void drawPage(const RichText& tx, int page) override
    {
        QImage picture(85, 110, QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter painter(&picture);
        tx.drawPage(painter, page);
        events.append(QStringLiteral("page %1").arg(page));
    }
    void newSheet() override { events.append(QStringLiteral("sheet")); }
    void end() override { events.append(QStringLiteral("end")); }

    QList<int> pages() const
    {
        QList<int> drawn;
        for (const QString& e : events) {
            if (e.startsWith(QLatin1String("page ")))
                drawn.append(e.mid(5).toInt());
        }
        return drawn;
    }
    int sheets() const { return int(events.count(QStringLiteral("sheet"))); }

    QStringList events;
};
