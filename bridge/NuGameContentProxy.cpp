/*
 * Passes download requests to the host and routes its progress reports to handlers by tag. A
 * tagged download records its URL in urlTags_; each report looks that tag up and goes to the
 * handlers registered under it. The record goes when the transfer ends, while superseded_ counts
 * cancelled transfers whose end is still to come, so a late end does not erase the record of a
 * newer request. These containers have no lock.
 */
#include "bridge/NuGameContentProxy.h"

#include <algorithm>

#include "bridge/JniCall.h"

namespace {
const char* const kTag = "NuGameContentProxy";
const char* const kClass = "org/beatling/host/NuGameContentProxy";
}  // namespace

using jnicall::callStatic;
using jnicall::callStaticVoid;

NuGameContentProxy* NuGameContentProxy::sharedInstance() {
    static NuGameContentProxy* instance = new NuGameContentProxy();
    return instance;
}

bool NuGameContentProxy::download(const char* url, const char* checksum, bool flag) {
    return callStatic<bool>(kTag, kClass, "download", "(Ljava/lang/String;Ljava/lang/String;Z)Z", false, url,
                            checksum, flag);
}

bool NuGameContentProxy::download(const char* url, const char* checksum, bool flag, int tag) {
    if (url) {
        // Recorded before the host is called, so that a report arriving during the call already
        // finds its tag.
        urlTags_[url] = tag;
        auto it = superseded_.find(url);
        // Example: cancel a URL, then ask for it again before the cancelled end arrives. This mark
        // makes dispatchDownloadState keep the tag at that end, and the new transfer's own end
        // removes it.
        if (it != superseded_.end()) it->second.askedAgain = true;
    }
    return download(url, checksum, flag);
}

bool NuGameContentProxy::cancelDownload(const char* url) {
    const bool cancelled =
        callStatic<bool>(kTag, kClass, "cancelDownload", "(Ljava/lang/String;)Z", false, url);
    // The host still reports the end of a cancelled transfer; remember it, so that this end does
    // not take away the record of a request for the same URL made in the meantime.
    if (cancelled && url && urlTags_.count(url)) ++superseded_[url].cancelled;
    return cancelled;
}

bool NuGameContentProxy::cancelAllDownloads(int tag) {
    // The URLs are copied first because a report that arrives during a cancel can erase from
    // urlTags_, which would break a direct walk over the map.
    std::vector<std::string> urls;
    for (const auto& [url, urlTag] : urlTags_)
        if (urlTag == tag) urls.push_back(url);
    for (const std::string& url : urls)
        cancelDownload(url.c_str());
    // True whatever the single cancels answered, and also when no URL carries the tag.
    return true;
}

bool NuGameContentProxy::deleteFile(const char* url) {
    return callStatic<bool>(kTag, kClass, "deleteFile", "(Ljava/lang/String;)Z", false, url);
}

std::string NuGameContentProxy::getFilePathFromUrl(const char* url) {
    return callStatic<std::string>(kTag, kClass, "getFilePathFromUrl",
                                   "(Ljava/lang/String;)Ljava/lang/String;", std::string(), url);
}

int NuGameContentProxy::getContentSize(const char* url) {
    return callStatic<int>(kTag, kClass, "getContentSize", "(Ljava/lang/String;)I", 0, url);
}

int NuGameContentProxy::getDownloadedSize(const char* url) {
    // The host's method name is spelled so.
    return callStatic<int>(kTag, kClass, "getDonwloadedSize", "(Ljava/lang/String;)I", 0, url);
}

void NuGameContentProxy::setHandlerCallbackFrequency(int frequency) {
    callStaticVoid(kTag, kClass, "setHandlerCallbackFrequency", "(I)V", frequency);
}

unsigned long long NuGameContentProxy::getFreeSpace() {
    // A failed call reads as zero free bytes, in line with the false of checkFreeSpace: both then
    // mean no room.
    return static_cast<unsigned long long>(callStatic<long long>(kTag, kClass, "getFreeSpace", "()J", 0LL));
}

bool NuGameContentProxy::checkFreeSpace(unsigned long long bytes) {
    return callStatic<bool>(kTag, kClass, "checkFreeSpace", "(J)Z", false, bytes);
}

void NuGameContentProxy::addHandler(NuGameContentProxyHandler* handler, int tag) {
    // A pair is kept once, so a repeated add does not cause double calls; the same handler may
    // still be registered under several tags.
    if (!hasHandler(handler, tag)) handlers_.emplace_back(tag, handler);
}

void NuGameContentProxy::removeHandler(NuGameContentProxyHandler* handler, int tag) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), std::make_pair(tag, handler)),
                    handlers_.end());
}

bool NuGameContentProxy::hasHandler(NuGameContentProxyHandler* handler, int tag) const {
    return std::find(handlers_.begin(), handlers_.end(), std::make_pair(tag, handler)) != handlers_.end();
}

int NuGameContentProxy::getTagFromUrl(const std::string& url) const {
    auto it = urlTags_.find(url);
    // Unknown URLs get tag 0, so handlers registered under 0 also hear about downloads started
    // without a tag.
    return it == urlTags_.end() ? 0 : it->second;
}

void NuGameContentProxy::removeTagFromUrl(std::string url) {
    urlTags_.erase(url);
}

void NuGameContentProxy::dispatchDownloadState(const std::string& url, unsigned long long downloadedBytes,
                                               unsigned long long totalBytes, DownloadState state) {
    // Read before the record can be removed below; otherwise the final report would go to tag 0
    // instead of its own handlers.
    int tag = getTagFromUrl(url);
    // Only these three states end a transfer; progress reports leave both maps untouched.
    if (state == kDownloadDone || state == kDownloadCancelled || state == kDownloadFailed) {
        auto it = superseded_.find(url);
        if (it == superseded_.end()) {
            removeTagFromUrl(url);
        } else {
            // The end of a cancelled transfer. Its reports go to the tag of the newest request,
            // which is also the one that cancelled it, and the record stays for that request.
            const bool askedAgain = it->second.askedAgain;
            // askedAgain was copied beforehand because this erase invalidates the iterator.
            if (--it->second.cancelled == 0) superseded_.erase(it);
            if (!askedAgain) removeTagFromUrl(url);
        }
    }
    // A handler may remove itself (or another) while it is told: walk a copy, and skip pairs that
    // are no longer registered when their turn comes.
    HandlerList snapshot = handlers_;
    // Handlers are told in the order they were added; one added during the walk is not in the copy
    // and first hears the next report.
    for (const auto& [handlerTag, handler] : snapshot) {
        if (handlerTag != tag || !handler || !hasHandler(handler, handlerTag)) continue;
        handler->onNuGameContentProxyDownloadState(url.c_str(), downloadedBytes, totalBytes, state);
    }
}

// Goes straight to the host without touching urlTags_ or superseded_; the records are removed as
// the end of each transfer is reported.
bool NuGCPCancelAllDownloads() {
    return callStatic<bool>(kTag, kClass, "cancelAllDownloads", "()Z", false);
}

extern "C" JNIEXPORT void JNICALL Java_org_beatling_host_NuGameContentProxy_onNuGameContentProxyDownloadState(
    JNIEnv* env, jclass, jstring url, jlong downloadedBytes, jlong totalBytes, jint state) {
    jnicall::CallbackText text(env, url);
    // The host's state number is cast unchanged, so the values of DownloadState must stay equal to
    // those the Java side sends.
    NuGameContentProxy::sharedInstance()->dispatchDownloadState(
        text.str(), static_cast<unsigned long long>(downloadedBytes),
        static_cast<unsigned long long>(totalBytes), static_cast<DownloadState>(state));
}
