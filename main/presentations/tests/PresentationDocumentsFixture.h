// The fixture of the presentation documents' tests: a presentation of a table slide (as a computed
// table shows it, with markup characters and the characters RTF escapes in its title and a
// label), a chart slide and a text slide with a character above 127; the off-screen control the
// documents are built in and a chart picture of a set size.
#pragma once

#include "reports/tests/PresentationTestSupport.h"

#include "presentations/ChartModule.h"
#include "presentations/SlidePages.h"

#include <QImage>
#include <QSize>

namespace {

const QString kHeading = QStringLiteral("Q1");
// A title with markup characters and the characters RTF must escape.
const QString kTitle = QStringLiteral("Age <18 & over \\ {x}");
const QString kLabel = QStringLiteral("Under <18 & \"young\"");
const QString kText = QStringLiteral("Caf\u00e9 notes <b>not bold</b> & more");

class PresentationDocumentsTest : public PresentationTest::Fixture {
protected:
    // A table slide as a computed table shows it (the question line, a blank row, then the
    // table), a chart slide and a text slide; the chart slide is current.
    void makePresentation()
    {
        newPresentation();
        const PresentationContext p = context();
        addSlide(SlideKind::Table, QStringLiteral("Ages"));
        GridStore& table = views.table();
        table.resize(5, 3);
        for (int r = 1; r < 5; ++r)
            for (int c = 1; c < 3; ++c)
                table.setText(r, c, QString());
        table.setText(1, 1, kHeading);
        table.setText(1, 2, kTitle);
        table.setText(3, 1, QStringLiteral("Answer"));
        table.setText(3, 2, QStringLiteral("Count"));
        table.setText(4, 1, kLabel);
        table.setText(4, 2, QStringLiteral("12"));
        Preso_SetCurSldTemCde(
            p, QStringLiteral("<slide heading=\"Q1\" title=\"Age &lt;18 &amp; over \\ {x}\"><table></table></slide>"));
        Preso_SaveCurSld(p);
        addSlide(SlideKind::Chart, QStringLiteral("Chart <one>"));
        addSlide(SlideKind::Text, QStringLiteral("Notes"));
        views.text().setText(kText);
        Preso_SaveCurSld(p);
        Preso_DspSld(p, 2, true, false);
        ASSERT_EQ(state().CurrentSlide, 2);
    }

    // The off-screen control the documents are built in, the charts drawn by the module beside
    // the test program, and a chart picture of a set size in their place.
    RichText target;
    ChartModule chartEngine;
    QSize chartSize { 640, 480 };
    SlideDocumentTools tools { target, chartEngine, [this](const ChartModel&) {
                                  QImage picture(chartSize, QImage::Format_RGB32);
                                  picture.fill(Qt::darkBlue);
                                  return picture;
                              } };

    QString dir() { return TestEnv::freshDir(QStringLiteral("out")); }

    static int pageBreaks(const RichText& tx) { return int(tx.Text().count(u'\f')); }
    static QStringList pagesOf(const QString& text) { return text.split(u'\f'); }
};

} // namespace
