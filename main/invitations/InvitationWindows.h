// The invitation manager as the window of invitation documents: the main window's opening by
// file type (kind 2), the new-invitation command and the home page's invitation links open a new
// invitation window with the services the program hands in.
#pragma once

#include "invitations/InvitationServices.h"
#include "mainwindow/DocumentWindows.h"

#include <QString>
#include <memory>

class InvitationManager;
class Questionnaire;

// Opens the file ("" for a new invitation) in a new invitation window of the main window, for
// the questionnaire when one is given; the window, or nullptr when the opening closed it.
InvitationManager* Invitations_OpenFile(const InvitationServices& services, const QString& fileName,
    std::shared_ptr<Questionnaire> questionnaire = nullptr);

// The invitation manager as the window of kind 2 (DocumentWindows::registerKind).
DocumentWindowKind Invitations_WindowKind(InvitationServices services);
