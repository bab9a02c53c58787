/*
 * Supplies the failing defaults for the document calls, so a window overrides just those it
 * offers, and finds the interface behind a plain widget.
 */
#include "platform/IDocumentCalls.h"

#include "host/AppError.h"
#include "host/Runtime.h"

#include <QWidget>

namespace {

// Being noreturn lets the int and bool defaults below end without a return value.
[[noreturn]] void notOffered()
{
    throw AppError(IDocumentCalls::kNotOffered, Rt::errorText(IDocumentCalls::kNotOffered));
}

} // namespace

IDocumentCalls::~IDocumentCalls() = default;

void IDocumentCalls::Af_Unload(bool&)
{
    notOffered();
}

void IDocumentCalls::Af_Update()
{
    notOffered();
}

int IDocumentCalls::Af_Find(SearchDescription&)
{
    notOffered();
}

bool IDocumentCalls::Af_Replace(SearchDescription&)
{
    notOffered();
}

void IDocumentCalls::Af_ReplaceAll(SearchDescription&)
{
    notOffered();
}

IDocumentCalls* IDocumentCalls::of(QWidget* window)
{
    // A cross-cast by the object's run-time type; a null window gives nullptr too.
    return dynamic_cast<IDocumentCalls*>(window);
}
