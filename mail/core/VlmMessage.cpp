/*
 * Builds a message whose four recipient and attachment lists are separate, empty and non-null.
 * Both factories share one ComObject instance path, and create() adds shared ownership.
 */
#include "mail/core/VlmMessage.h"

#include "host/CoreCollection.h"
#include "mail/core/ComObject.h"

VlmMessage::VlmMessage()
    : mTo(std::make_shared<CoreCollection>())
    , mCc(std::make_shared<CoreCollection>())
    , mBcc(std::make_shared<CoreCollection>())
    , mAttachments(std::make_shared<CoreCollection>())
{
}

VlmMessage* VlmMessage::make()
{
    return new ComObject<VlmMessage, _VlmMessage>();
}

QSharedPointer<VlmMessage> VlmMessage::create()
{
    return QSharedPointer<VlmMessage>(make());
}
