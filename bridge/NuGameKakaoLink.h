#pragma once
// Chat and story links and the data an app link carries when it opens the app. The game calls
// none of it.

#include <string>

// The four texts of the message box shown with a link.
struct NuGameKakaoLinkMsgBox {
    std::string title;
    std::string message;
    std::string okButton;
    std::string cancelButton;
};

class NuGameKakaoLink {
  public:
    static NuGameKakaoLink* sharedInstance();

    void clearMetaDatas();
    void addMetaData(const char* a, const char* b, const char* c, const char* d);
    void openAppLink(const char* a, const char* b, const char* c, const char* d);
    // Nothing happens when the box is null.
    void openAppLinkWithMsgBox(const char* a, const char* b, const char* c, const char* d,
                               NuGameKakaoLinkMsgBox* box);
    bool isInstalled();
    std::string getAppLaunchData();
    void clearAppLaunchData();
    bool isStoryInstalled();
    void setStoryUrlInfo(const char* a, const char* b, const char* c, const char* d);
    void openStoryLink(const char* a, const char* b);
    void checkAppLaunchData(const char* /*data*/) {}  // no host call

  private:
    NuGameKakaoLink() = default;
};
