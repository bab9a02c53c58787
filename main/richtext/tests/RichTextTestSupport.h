// What the rich-text tests share: a picture file made in the test root, and a control whose
// lines wrap at a fixed width so laid-out lines do not depend on the screen.
#pragma once

#include "richtext/RichText.h"
#include "richtext/RichTextUnits.h"

#include "appenv/App_Init.h"
#include "appenv/ApplicationBranding.h"
#include "appenv/tests/ProgramDataGuard.h"
#include "testsupport/TestEnvironment.h"

#include <QAbstractTextDocumentLayout>
#include <QColor>
#include <QImage>
#include <QString>
#include <functional>

namespace RichTextTest {

// The designer's default font and the product's names, which tests set, are put back after
// every test.
inline const bool kProgramSettingsRestored = TestEnv::restoredAfterEveryTest([] {
    return std::function<void()>([font = DefaultFontName(), branding = appBranding()] {
        setDefaultFontName(font);
        appBranding() = branding;
    });
});

// A picture file of the size and colour in a fresh folder of the root.
inline QString pictureFile(const QString& name, int width = 48, int height = 24, QColor color = Qt::darkCyan)
{
    const QString dir = TestEnv::freshDir(QStringLiteral("pictures-") + name);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    const QString file = dir + u'/' + name;
    image.save(TestEnv::insideRoot(file));
    return file;
}

// Lines of the control wrap so that each "word" of a text made of that word and blanks stands
// on a line of its own, whatever the font: wider than one word and its blank, narrower than two.
inline void oneWordPerLine(RichText& tx)
{
    RichText probe;
    probe.setText(QStringLiteral("word "));
    probe.LineCount(); // lays it out
    const int word = RichTextUnits::toTwips(probe.document()->documentLayout()->documentSize().width());
    tx.setPageSize(0, 0);
    tx.setViewWidth(word * 3 / 2);
}

} // namespace RichTextTest
