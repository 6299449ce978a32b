/*
 * Shows native message boxes and routes each answer to the handler that asked. Showing sends the
 * buttons, records handler and message id under a new sequence id, then opens the box with that
 * id. The host answers with the sequence id, which finds and removes the record. If the first box
 * has message id 7 and its first button is pressed, the answer (1, 0) reaches the handler as (7,
 * 0).
 */
#include "bridge/NuGameMsgBox.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameMsgBox";
const char* const kClass = "org/beatling/host/NuGameMsgBox";
}  // namespace

int NuGameMsgBox::g_iCurrentSeqId = 0;

NuGameMsgBox* NuGameMsgBox::sharedInstance() {
    static NuGameMsgBox* instance = new NuGameMsgBox();
    return instance;
}

void NuGameMsgBox::showWithButtons(NuGameMsgBoxHandler* handler, int msgId, const char* title,
                                   const char* message, const std::vector<const char*>& buttons,
                                   bool inputBox) {
    // Buttons go over one at a time before the box opens, so reset, addBtn and show form one
    // sequence that another box must not interrupt.
    jnicall::callStaticVoid(kTag, kClass, "reset", "()V");
    for (const char* button : buttons)
        jnicall::callStaticVoid(kTag, kClass, "addBtn", "(Ljava/lang/String;)V", button);
    // Recorded before the box opens, so even an immediate answer finds its handler.
    int seqId = registerHandler(handler, msgId);
    jnicall::callStaticVoid(kTag, kClass, inputBox ? "showMsgInputBox" : "showMsgBox",
                            "(Ljava/lang/String;Ljava/lang/String;II)V", title, message, seqId, msgId);
}

int NuGameMsgBox::registerHandler(NuGameMsgBoxHandler* handler, int msgId) {
    ++g_iCurrentSeqId;
    pending_[g_iCurrentSeqId] = std::make_pair(handler, msgId);
    return g_iCurrentSeqId;
}

std::pair<NuGameMsgBoxHandler*, int> NuGameMsgBox::getSeqId2Info(int seqId, bool remove) {
    auto it = pending_.find(seqId);
    // Callers must test the handler, not the -1, since a message id may have any value.
    if (it == pending_.end()) return std::make_pair(nullptr, -1);
    // Copied before the erase, which would invalidate a reference into the map.
    auto info = it->second;
    if (remove) pending_.erase(it);
    return info;
}

void NuGameMsgBox::unregisterHandler(NuGameMsgBoxHandler* handler) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        // erase returns the next entry; advancing the erased iterator would be undefined.
        if (it->second.first == handler)
            it = pending_.erase(it);
        else
            ++it;
    }
}

extern "C" {

JNIEXPORT void JNICALL Java_org_beatling_host_NuGameMsgBox_onNuGameMsgBoxResult(JNIEnv*, jclass, jint seqId,
                                                                                jint button) {
    // The record is gone before the handler runs, so a repeated answer reaches nobody and the
    // handler may open another box from here.
    auto [handler, msgId] = NuGameMsgBox::sharedInstance()->getSeqId2Info(seqId, true);
    if (handler) handler->onNuGameMsgBoxResult(msgId, button);
}

JNIEXPORT void JNICALL Java_org_beatling_host_NuGameMsgBox_onNuGameMsgInputBoxResult(JNIEnv* env, jclass,
                                                                                     jint seqId, jint button,
                                                                                     jstring text) {
    jnicall::CallbackText input(env, text);
    auto [handler, msgId] = NuGameMsgBox::sharedInstance()->getSeqId2Info(seqId, true);
    if (handler) handler->onNuGameMsgInputBoxResult(msgId, button, input.str());
}

}  // extern "C"
