#pragma once
// Local notifications scheduled by the host.

#include <string>

// One local notification: three texts, an int and a fifth text, in the order the host takes them.
struct NuGameLocalPushItem {
    std::string id;
    std::string title;
    std::string message;
    int delaySeconds = 0;
    std::string extra;
};

class NuGameLocalPush {
  public:
    static NuGameLocalPush* sharedInstance();

    void addLocalPush(NuGameLocalPushItem& item);
    void removeLocalPush(const char* id);
    void removeAllLocalPushes();

  private:
    NuGameLocalPush() = default;
};
