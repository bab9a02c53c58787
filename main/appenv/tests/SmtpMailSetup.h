// Mail Setup with the test run's SMTP server chosen, as a user saves it, for tests that send
// through the mail library. `port` 0 is the server's own, with its account; another port is a
// server the test runs itself, without an account.
#pragma once

#include "appenv/MailComponent.h"
#include "host/Prompter.h"
#include "host/VlmMailApi.h"
#include "testsupport/SmtpTestServer.h"

#include <gtest/gtest.h>

inline void SaveSmtpMailSetup(
    const SmtpTestServer& server, const QString& displayName, const QString& address, int port = 0)
{
    const VlmObject object = MailComponent_Create(prompter(), VlmMailIds::kVlmMailSettingsClass);
    auto* settings = VlmMail_cast<_VlmMailSettings>(object);
    ASSERT_NE(settings, nullptr) << "the mail library did not load";
    settings->setProvider(PROVIDER_SMTP);
    settings->setSMTPServer(QStringLiteral("127.0.0.1"));
    settings->setSMTPPort(int16_t(port ? port : server.port.toInt()));
    settings->setSMTPTimeOut(30);
    settings->setSMTPDisplayName(displayName);
    settings->setSMTPEmailAddress(address);
    settings->setSMTPUseAuth(!server.user.isEmpty() && !port);
    settings->setSMTPUserName(server.user);
    settings->setSMTPPassword(server.password);
    settings->SaveToRegistry();
}
