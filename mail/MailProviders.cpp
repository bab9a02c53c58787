#include "mail/iSendMail.h"

MailProviders MailProviders::standard()
{
    return MailProviders {};
}
