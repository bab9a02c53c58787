/*
 * Gives each call of the task pane interface an empty default, so overriding stays optional.
 */
#include "InvitationServices.h"

InvitationPane::~InvitationPane() = default;

void InvitationPane::Af_Connect(InvitationManager&)
{
}

void InvitationPane::SetView(int)
{
}

void InvitationPane::SetFieldList(const QStringList&)
{
}

void InvitationPane::SetListCommands(int)
{
}

void InvitationPane::ShowURL(const QString&)
{
}
