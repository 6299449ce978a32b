#pragma once
// Remote notifications: the badge and the registration with the host's push service.

class NuGamePush {
  public:
    static NuGamePush* sharedInstance();

    void setBadgeNumber(int n);
    void clearBadgeNumber();
    void registerServiceAtFirstTime() {}  // no host call
    void registerService();
    void unregisterService();
    void setPushConnectWithPlayer(const char* a, const char* b);

  private:
    NuGamePush() = default;
};
