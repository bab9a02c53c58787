/*
 * Prepares the branding and application data, builds one presentation with a table, a chart and a
 * text slide, and rewinds it between inputs. The set-up has to run before the first use of the
 * instance, whose constructor draws on the application data. The constructor keeps a copy of the
 * finished state and template codes, and restoring copies them back.
 */
#include "FuzzPresentation.h"

#include "appenv/ApplicationBranding.h"
#include "appenv/ApplicationData.h"
#include "host/AppCon.h"
#include "host/Prompter.h"
#include "reports/PresentationSlides.h"
#include "reports/SlideContent.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

void initializePresentations()
{
    if (!appBranding().LoadBrandingXML(prompter())) {
        std::fprintf(stderr, "the branding file of the installation cannot be read\n");
        std::abort();
    }
    appData().Initialize(prompter());
    // Millions of refused inputs would fill the diagnostics file of the settings store made here.
    AppCon_SetVal(QStringLiteral("Record diagnostics to TUNEUP.VLM"), QStringLiteral("NO"));
}

FuzzPresentation::FuzzPresentation()
    : charts(prompter, appData(), nullptr, nullptr)
    , services { prompter, appData(), charts }
{
    window.index = registry.addPresentation();
    const PresentationContext p = context();
    Preso_InsBlankTblSld(p, QStringLiteral("Table"));
    Preso_DspSld(p, 1, true, false);
    Preso_InsBlankChtSld(p);
    Preso_DspSld(p, 2, true, false);
    Preso_InsTxtBlankSlide(p);
    Preso_DspSld(p, 3, true, false);
    Preso_DspSld(p, 1, true, false);
    mMade = state();
    // The codes are indexed from 1 and kept to one past the slide count, while the list counts
    // from 0.
    for (int i = 1; i <= mMade.SlideCount + 1; ++i)
        mMadeCodes.append(registry.TemplateCodes(window.index)[i]);
}

FuzzPresentation& FuzzPresentation::instance()
{
    // Never deleted, so no destructor runs at exit.
    static FuzzPresentation* presentation = new FuzzPresentation();
    return *presentation;
}

void FuzzPresentation::restore()
{
    PresentationState& now = state();
    // Must come before the state is put back, because only the current state names the files an
    // input added.
    for (int i = 1; i <= now.SlideCount; ++i) {
        const QString file = now.slide(i).ContentFile;
        bool made = false;
        for (int k = 1; k <= mMade.SlideCount; ++k)
            made = made || mMade.slide(k).ContentFile == file;
        if (!made)
            QFile::remove(file);
    }
    now = mMade;
    for (int i = 1; i <= mMadeCodes.size(); ++i)
        registry.TemplateCodes(window.index)[i] = mMadeCodes.at(i - 1);
    prompter.clear();
}

} // namespace fuzz
