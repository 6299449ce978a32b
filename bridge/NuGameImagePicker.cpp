/*
 * Asks the host to pick an image into a file and passes the resulting path to the handler of the
 * latest request. There is one handler slot, so a second request made before the first result
 * takes over both results.
 */
#include "bridge/NuGameImagePicker.h"

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameImagePicker";
const char* const kClass = "org/beatling/host/NuGameImagePicker";
}  // namespace

NuGameImagePicker* NuGameImagePicker::sharedInstance() {
    static NuGameImagePicker* instance = new NuGameImagePicker();
    return instance;
}

void NuGameImagePicker::pickImageToFile(NuGameImagePickerHandler* handler, std::string path, int size) {
    // Stored before the host call, so a result that arrives before that call returns already finds
    // its handler.
    handler_ = handler;
    jnicall::callStaticVoid(kTag, kClass, "pickImageToFile", "(Ljava/lang/String;I)V", path, size);
}

extern "C" JNIEXPORT void JNICALL
Java_org_beatling_host_NuGameImagePicker_onNuGameImagePickerResult(JNIEnv* env, jclass, jstring path) {
    // The converted text is local to this function, so a handler that needs the path later must
    // copy it.
    jnicall::CallbackText text(env, path);
    if (NuGameImagePickerHandler* handler = NuGameImagePicker::sharedInstance()->getHandler())
        handler->onNuGameImagePickerResult(text.c_str());
}
