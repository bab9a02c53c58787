/*
 * Gives out and looks up the records of presentations and their slides. addPresentation extends
 * the table of states and the table of template codes together, so one index finds both; the
 * lookups turn numbers counted from 1 into positions counted from 0 and throw for a number outside
 * the range.
 */
#include "reports/PresentationRegistry.h"

#include "host/AppError.h"
#include "host/Runtime.h"

namespace {

void checkSlot(int n)
{
    if (n < 1 || n > PresentationState::kMaxSlides)
        throw AppError(Rt::ErrSubscript);
}

} // namespace

SlideSlot& PresentationState::slide(int n)
{
    checkSlot(n);
    return Slides[size_t(n - 1)];
}

const SlideSlot& PresentationState::slide(int n) const
{
    checkSlot(n);
    return Slides[size_t(n - 1)];
}

QString& TemplateCodeRecord::operator[](int n)
{
    checkSlot(n);
    return mCodes[size_t(n - 1)];
}

const QString& TemplateCodeRecord::operator[](int n) const
{
    checkSlot(n);
    return mCodes[size_t(n - 1)];
}

int16_t PresentationRegistry::addPresentation()
{
    // Tested before either table grows, so the size returned below always fits: 32767 is the last
    // index.
    if (mPresentations.size() >= size_t(Rt::kInt16Max))
        throw AppError(Rt::ErrOverflow);
    mPresentations.emplace_back();
    mTemplateCodes.emplace_back();
    return int16_t(mPresentations.size());
}

PresentationState& PresentationRegistry::Presentations(int index)
{
    if (index < 1 || size_t(index) > mPresentations.size())
        throw AppError(Rt::ErrSubscript);
    return mPresentations[size_t(index - 1)];
}

TemplateCodeRecord& PresentationRegistry::TemplateCodes(int index)
{
    if (index < 1 || size_t(index) > mTemplateCodes.size())
        throw AppError(Rt::ErrSubscript);
    return mTemplateCodes[size_t(index - 1)];
}
