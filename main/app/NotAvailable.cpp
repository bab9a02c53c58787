/*
 * Builds one sentence from a feature's name and the name of what brings it, and delivers it either
 * in an information box, after which the caller carries on, or as an object-not-set AppError
 * thrown to the caller.
 */
#include "NotAvailable.h"

#include "host/AppEnvironment.h"
#include "host/AppError.h"
#include "host/Prompter.h"
#include "host/Runtime.h"

NotAvailable::NotAvailable(QString feature, QString bringer)
    : mFeature(std::move(feature))
    , mBringer(std::move(bringer))
{
}

QString NotAvailable::text() const
{
    return mFeature + QLatin1String(" is not available in this version. It comes with ") + mBringer + QLatin1Char('.');
}

void NotAvailable::tell() const
{
    Prompt_Message(text(), appEnv().productNameLong(), PromptIcon::Information);
}

NotAvailableFact::NotAvailableFact(QString feature, QString bringer)
    : mWhat(std::move(feature), std::move(bringer))
{
}

QString NotAvailableFact::text() const
{
    return mWhat.text();
}

void NotAvailableFact::fail() const
{
    throw AppError(Rt::ErrObjectNotSet, text());
}
