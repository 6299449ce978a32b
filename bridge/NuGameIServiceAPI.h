/*
 * Declares the request side and the result side of the service as two classes: a shared object
 * that sends requests, and an interface that receives their outcomes. The shared object holds one
 * handler at a time, and its app id feeds the keys of the metadata requests. Set the handler
 * before sending a request, since a result that finds none is dropped.
 */
#pragma once
// Player accounts and server-side player metadata of the host's social service. The game calls
// none of it; with no handler the host's callbacks do nothing. Metadata keys travel as request
// keys: the app id alone for an empty key, else app id + "/" + key.

#include <string>

// Every result method is pure virtual, so an implementer has to define them all, even for requests
// it never sends. Strings come by value and may be kept after the call.
class NuGameIServiceAPIHandler {
  public:
    virtual ~NuGameIServiceAPIHandler() = default;
    virtual void onPlayerRegisterToRealm(bool ok, bool flag) = 0;
    virtual void onPlayerGetMetaByKey(bool ok, std::string value) = 0;
    virtual void onPlayerSetMetaByKey(bool ok) = 0;
    virtual void onPlayerSetMetaExtensionByKey(bool ok, std::string a, std::string b) = 0;
    virtual void onPlayerClearMetaByKey(bool ok, std::string a) = 0;
    virtual void onCounter(bool ok, std::string name, int value) = 0;
    virtual void onEventList(bool ok, std::string list) = 0;
    virtual void onEventApply(bool ok, int a, int b) = 0;
    virtual void onPlayerRegisterToKakao(bool ok, bool flag) = 0;
    virtual void onPlayerGetMetaByKakaoId(bool ok, std::string a, std::string b) = 0;
    virtual void onPlayerRegisterToFacebook(bool ok, bool flag) = 0;
    virtual void onPlayerGetMetaByFacebookId(bool ok, std::string a, std::string b) = 0;
};

class NuGameIServiceAPI {
  public:
    static NuGameIServiceAPI* sharedInstance();

    bool isLoggedIn();
    void playerLogout();
    std::string getPlayerName();
    void playerRegisterToRealm(const char* a);
    void playerRegisterToKakao(const char* a, const char* b, const char* c, const char* d, const char* e);
    void playerRegisterToFacebook(const char* a, const char* b, const char* c, const char* d);
    std::string playerGetLocalMetaByKey(const char* key);
    void clearLocalMeta();
    void playerGetMetaByKey(const char* key);
    void playerSetMetaByKey(const char* key, const char* meta);
    void playerSetMetaExtensionByKey(const char* key, const char* a, const char* b, const char* key2,
                                     const char* c);
    void playerClearMetaByKey(const char* key, const char* text);
    void playerGetMetaByKakaoId(const char* a, const char* b, const char* key, const char* d);
    void playerGetMetaByFacebookId(const char* a, const char* b, const char* key, const char* d);
    void counter(const char* name, bool flag);
    void eventList(bool flag);
    void eventApply(int eventId);

    // Replaces the previous handler. As the pointer is not owned, a handler must be cleared with
    // null before it is destroyed.
    void setHandler(NuGameIServiceAPIHandler* handler) { handler_ = handler; }
    NuGameIServiceAPIHandler* getHandler() const { return handler_; }
    // Null is stored as empty text, since a std::string must not be assigned a null pointer.
    // Requests already sent keep the old id.
    void setAppId(const char* appId) { appId_ = appId ? appId : ""; }
    const std::string& getAppId() const { return appId_; }
    void setUseLocalMeta(bool use) { useLocalMeta_ = use; }
    bool isUseLocalMeta() const { return useLocalMeta_; }

    // Builds the key afresh from the current app id and changes nothing in the object.
    std::string requestKey(const char* key) const;

  private:
    NuGameIServiceAPI() = default;
    NuGameIServiceAPIHandler* handler_ = nullptr;  // not owned
    std::string appId_;
    bool useLocalMeta_ = true;
};
