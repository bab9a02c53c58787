/*
 * Answers questions about the current presentation and slide for a command that holds a context.
 * The index fixed in the constructor leads to the registry's record anew on every call, so an
 * answer reflects changes made since the command began. The accessors for the current slide run
 * inside guarded with a fallback value, while those for the whole record and the display mode let
 * a failure through.
 */
#include "reports/PresentationContext.h"

#include "host/Debug.h"
#include "reports/PresentationView.h"

PresentationContext::PresentationContext(
    PresentationRegistry& registry, PresentationView& view, SlideViews& views, const PresentationServices& services)
    : mRegistry(registry)
    , mView(view)
    , mViews(views)
    , mServices(services)
    , mIndex(view.Ca_GetPresentationIndex())
{
}

PresentationState Preso_CurPresentation(const PresentationContext& p)
{
    return p.state();
}

int16_t Preso_CurDisplayMode(const PresentationContext& p)
{
    return p.state().DisplayMode;
}

int16_t Preso_CurPresoOrSlideTyp(const PresentationContext& p)
{
    const int16_t mode = p.state().DisplayMode;
    // Slide kinds run from 0 to 2 and the titles value is 4, so one number can carry either
    // answer.
    if (mode == PresentationDisplay::Slide)
        return int16_t(Preso_CurSldTyp(p));
    if (mode == PresentationDisplay::Titles)
        return PresentationDisplay::Titles;
    Debug_IllegalCase(int(mode), QStringLiteral("Preso_CurPresoOrSlideTyp"));
    return 0;
}

SlideSlot Preso_CurrentSlide(const PresentationContext& p)
{
    return guarded(QStringLiteral("Preso_CurrentSlide"), SlideSlot(), [&] {
        const PresentationState& state = p.state();
        return state.slide(state.CurrentSlide);
    });
}

int16_t Preso_CurSld(const PresentationContext& p)
{
    return guarded(QStringLiteral("Preso_CurSld"), int16_t(0), [&] { return p.state().CurrentSlide; });
}

QString Preso_CurSldTemCde(const PresentationContext& p)
{
    return guarded(QStringLiteral("Preso_CurSldTemCde"), QString(), [&] { return p.codes()[p.state().CurrentSlide]; });
}

SlideKind Preso_CurSldTyp(const PresentationContext& p)
{
    return guarded(QStringLiteral("Preso_CurSldTyp"), SlideKind::Table, [&] {
        const PresentationState& state = p.state();
        return state.slide(state.CurrentSlide).Kind;
    });
}
