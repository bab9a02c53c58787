/*
 * Makes invitation windows, either at once for a given file or later through the two functions of
 * a document window kind.
 */
#include "InvitationWindows.h"

#include "InvitationManager.h"

#include <QPointer>

InvitationManager* Invitations_OpenFile(
    const InvitationServices& services, const QString& fileName, std::shared_ptr<Questionnaire> questionnaire)
{
    auto* window = new InvitationManager(services);
    // The guard turns null if opening the file destroys the window, so the caller then gets
    // nullptr, not a dangling pointer.
    QPointer<InvitationManager> guard(window);
    services.addDocumentWindow(window);
    if (!window->Af_OpenFile(fileName, std::move(questionnaire)))
        return nullptr;
    return guard.data();
}

DocumentWindowKind Invitations_WindowKind(InvitationServices services)
{
    return { [services] { return static_cast<QWidget*>(new InvitationManager(services)); },
        [](QWidget* window, const QString& fileName) {
            if (auto* invitation = qobject_cast<InvitationManager*>(window))
                invitation->Af_OpenFile(fileName);
        } };
}
