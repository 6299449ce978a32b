#pragma once
// Detecting, launching and installing other apps (the cross-promotion button and the store page).

#include <string>

// Market, package name, URL scheme, app id.
struct AppLaunchInfo {
    std::string market;
    std::string pkgname;
    std::string urlscheme;
    std::string appid;
};

class NuGameAppLaunch {
  public:
    static NuGameAppLaunch* sharedInstance();

    bool isInstalled(AppLaunchInfo& info);              // package name, URL scheme
    bool runApp(AppLaunchInfo& info);                   // package name, URL scheme
    bool installApp(AppLaunchInfo& info);               // market, app id
    std::string getProperPkgName(AppLaunchInfo& info);  // package name, URL scheme

  private:
    NuGameAppLaunch() = default;
};
