/*
 * Keeps a messages control's compose and read buffers, and the three cursors that decide which
 * message, attachment and recipient the property accessors touch. Selecting a message puts the
 * other two cursors back to 0. Selecting an entry one past the last appends a blank one, so
 * callers set an index first and fill in the fields afterwards.
 */
#include "mail/MapiControls.h"

#include "host/AppError.h"
#include "host/Runtime.h"

namespace {

// The control's error for an index outside the buffer.
constexpr int kInvalidIndex = Rt::ErrSubscript;

} // namespace

void MapiMessagesControl::Compose()
{
    // The fetched messages stay in place; only the cursor leaves them.
    mCompose = MapiMessage {};
    mMsgIndex = -1;
    mAttachmentIndex = 0;
    mRecipIndex = 0;
}

void MapiMessagesControl::setMsgIndex(int32_t index)
{
    if (index < -1 || index >= MsgCount())
        throw AppError(kInvalidIndex);
    mMsgIndex = index;
    mAttachmentIndex = 0;
    mRecipIndex = 0;
}

MapiMessage& MapiMessagesControl::current()
{
    return mMsgIndex < 0 ? mCompose : mFetched[mMsgIndex];
}

const MapiMessage& MapiMessagesControl::current() const
{
    return mMsgIndex < 0 ? mCompose : mFetched.at(mMsgIndex);
}

void MapiMessagesControl::setAttachmentIndex(int32_t index)
{
    if (index < 0 || index > AttachmentCount())
        throw AppError(kInvalidIndex);
    // With two attachments, index 2 appends a third and selects it, while index 3 has already been
    // refused above.
    if (index == AttachmentCount())
        current().attachments.append(MapiAttachment {});
    mAttachmentIndex = index;
}

void MapiMessagesControl::setRecipIndex(int32_t index)
{
    if (index < 0 || index > RecipCount())
        throw AppError(kInvalidIndex);
    if (index == RecipCount())
        current().recipients.append(MapiRecipient {});
    mRecipIndex = index;
}

MapiAttachment& MapiMessagesControl::attachment()
{
    // The cursor rests at 0 even when the list is empty, so touching a property before an entry
    // exists throws here instead of reading past the end.
    if (mAttachmentIndex >= AttachmentCount())
        throw AppError(kInvalidIndex);
    return current().attachments[mAttachmentIndex];
}

const MapiAttachment& MapiMessagesControl::attachment() const
{
    if (mAttachmentIndex >= AttachmentCount())
        throw AppError(kInvalidIndex);
    return current().attachments.at(mAttachmentIndex);
}

MapiRecipient& MapiMessagesControl::recipient()
{
    if (mRecipIndex >= RecipCount())
        throw AppError(kInvalidIndex);
    return current().recipients[mRecipIndex];
}

const MapiRecipient& MapiMessagesControl::recipient() const
{
    if (mRecipIndex >= RecipCount())
        throw AppError(kInvalidIndex);
    return current().recipients.at(mRecipIndex);
}

void MapiMessagesControl::Delete(int32_t what)
{
    switch (what) {
    case 0:
        if (mMsgIndex >= 0) {
            mFetched.removeAt(mMsgIndex);
            // Back to the compose buffer, because the old index may now lie past the shortened
            // list.
            mMsgIndex = -1;
        } else {
            mCompose = MapiMessage {};
        }
        return;
    case 1:
        if (mRecipIndex < RecipCount())
            current().recipients.removeAt(mRecipIndex);
        mRecipIndex = 0;
        return;
    case 2:
        if (mAttachmentIndex < AttachmentCount())
            current().attachments.removeAt(mAttachmentIndex);
        mAttachmentIndex = 0;
        return;
    default:
        throw AppError(Rt::ErrInvalidPropertyValue);
    }
}

void MapiMessagesControl::setFetched(QList<MapiMessage> messages)
{
    mFetched = std::move(messages);
    // After an empty fetch index 0 would have no message behind it, so the compose buffer becomes
    // current.
    mMsgIndex = mFetched.isEmpty() ? -1 : 0;
    mAttachmentIndex = 0;
    mRecipIndex = 0;
}
