/*
 * Opens and closes the host's board page and tells the registered handler when the host reports
 * that its view has closed.
 */
#include "bridge/NuGameBoard.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameBoard";
const char* const kClass = "org/beatling/host/NuGameBoard";
}  // namespace

NuGameBoard* NuGameBoard::sharedInstance() {
    static NuGameBoard* instance = new NuGameBoard();
    return instance;
}

void NuGameBoard::showBoardPage(const char* a, const char* b, const char* c, const char* d, bool flag,
                                const char* e, const char* f, const char* g) {
    // The compiler joins the two signature literals into one, and the Z between the fourth and
    // fifth strings is flag.
    jnicall::callStaticVoid(
        kTag, kClass, "showBoardPage",
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;ZLjava/lang/"
        "String;Ljava/lang/String;Ljava/lang/String;)V",
        a, b, c, d ? d : "", flag, e, f, g);
}

void NuGameBoard::close() {
    // The host's name for this differs: hideBoardPage, not close.
    jnicall::callStaticVoid(kTag, kClass, "hideBoardPage", "()V");
}

extern "C" JNIEXPORT void JNICALL Java_org_beatling_host_NuGameBoard_onNuGameBoardViewClose(JNIEnv*, jclass) {
    if (NuGameBoardHandler* handler = NuGameBoard::sharedInstance()->getHandler())
        handler->onNuGameBoardViewClose();
}
