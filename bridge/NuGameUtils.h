#pragma once
// Time, device and app utilities of the host. The game uses the local date (the first eight
// characters of getLocalTimeWithDelta(0) are YYYYMMDD) and terminateApp (nothing of the game runs
// after it). Failed calls answer 0, 0.0, false or the empty text.

#include <string>

class NuGameUtils {
  public:
    static NuGameUtils* sharedInstance();

    int getTimeZoneOffsetInSec();
    std::string getLocalTimeWithDelta(int delta);
    std::string getTimeWithDelta(std::string time, int delta);
    std::string convertTimeFrom1970Time(double seconds);
    int getElapsedTimeInSec(std::string from, std::string to);
    double timeFrom1970();
    int getNetworkState();
    void terminateApp();
    std::string getAppVersion();
    bool sendCSEmail(const char* to, const char* subject, const char* body, bool attachLog);
    std::string getDevice();
    std::string getOSVersion();
    std::string getUniqueDeviceId();
    void openWebPage(const char* url);
    bool getIsTVMode();
    std::string getCountryCode();

  private:
    NuGameUtils() = default;
};
