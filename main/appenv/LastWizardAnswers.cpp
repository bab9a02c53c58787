/*
 * Binds the lookup that text() and value() call without checking it again.
 */
#include "appenv/LastWizardAnswers.h"

#include <stdexcept>
#include <utility>

LastWizardAnswers::LastWizardAnswers(Lookup lookup)
    : mLookup(std::move(lookup))
{
    if (!mLookup)
        throw std::invalid_argument("The wizard answers need a lookup.");
}
