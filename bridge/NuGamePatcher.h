#pragma once
// The host's content patcher, run once at start-up by the title screen: it fetches the catalog,
// asks the handler which listed files to verify and refresh, downloads them, reports progress and
// completion, and afterwards maps any catalog URL to the local file that holds it. Callbacks
// reach the handler at once, on the thread the host calls from (the render thread).

#include <string>

class NuGamePatcherHandler {
  public:
    virtual ~NuGamePatcherHandler() = default;
    // Answers the compact JSON array of file objects to refresh (or "null").
    virtual const char* onNuPatcherCheckToBeUpdatedFile(const char* catalogJson) = 0;
    virtual void onNuPatcherEventPopupClosed(bool closed) = 0;
    virtual void onNuPatcherPatchComplete() = 0;
    virtual void onNuPatcherDownloadStatus(float percent) = 0;
    virtual void onNuPatcherFirstTimeAppInstall() = 0;
};

class NuGamePatcher {
  public:
    static NuGamePatcher* sharedInstance();

    void initPatcher(const char* cmsId, const char* appId);
    bool isPatchFileExist(const char* url);
    std::string getPatchFilePath(const char* url);
    std::string getListConfig();
    void showEvents();
    std::string getTextDataFromUrl(const char* url);
    std::string calcMD5(const char* path);
    void setStartWithoutVersionInfo(bool value);

    // Not owned; null means nobody listens.
    void setHandlerImpl(NuGamePatcherHandler* handler) { handler_ = handler; }
    NuGamePatcherHandler* getHandler() const { return handler_; }

    // The percentage the progress callback reports: done / total * 100 in single precision, or
    // 100 when total is 0.
    static float downloadPercent(int done, int total);

  private:
    NuGamePatcher() = default;
    NuGamePatcherHandler* handler_ = nullptr;  // not owned
};
