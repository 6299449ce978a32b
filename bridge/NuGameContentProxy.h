#pragma once
// The host's file downloader: single files fetched on demand (a song's audio and chart), their
// progress reported to the handlers registered under the download's numeric tag. The host
// reports with its own state codes: 1 progress, 2 done, 3 already present, 4 cancelled, 5 failed
// (HTTP error, checksum mismatch, I/O), 6 unreachable or timed out. A URL's tag is forgotten when
// the host reports 2, 4 or 5 for it.

#include <map>
#include <string>
#include <utility>
#include <vector>

typedef int DownloadState;
// The codes the host's downloader reports.
constexpr DownloadState kDownloadProgress = 1;
constexpr DownloadState kDownloadDone = 2;
constexpr DownloadState kDownloadAlreadyPresent = 3;  // done: the file was there already
constexpr DownloadState kDownloadCancelled = 4;
constexpr DownloadState kDownloadFailed = 5;
constexpr DownloadState kDownloadUnreachable = 6;

class NuGameContentProxyHandler {
  public:
    virtual ~NuGameContentProxyHandler() = default;
    virtual void onNuGameContentProxyDownloadState(const char* url, unsigned long long downloadedBytes,
                                                   unsigned long long totalBytes, DownloadState state) = 0;
};

class NuGameContentProxy {
  public:
    typedef std::vector<std::pair<int, NuGameContentProxyHandler*>> HandlerList;

    static NuGameContentProxy* sharedInstance();

    // Starts a background download of `url`; the checksum is the expected content's MD5 in hex.
    bool download(const char* url, const char* checksum, bool flag);
    // Records the URL under `tag` first, so that its reports reach that tag's handlers.
    bool download(const char* url, const char* checksum, bool flag, int tag);
    bool cancelDownload(const char* url);
    // Cancels every URL recorded with `tag`, in URL order; the records stay until the host reports
    // the end of each download. Answers true.
    // A URL asked for again while a cancelled transfer of it is still winding down keeps its new
    // record when that old transfer's end arrives: the record then belongs to the new request.
    bool cancelAllDownloads(int tag);
    bool deleteFile(const char* url);
    std::string getFilePathFromUrl(const char* url);
    int getContentSize(const char* url);
    int getDownloadedSize(const char* url);
    void setHandlerCallbackFrequency(int frequency);
    unsigned long long getFreeSpace();
    bool checkFreeSpace(unsigned long long bytes);

    // Handlers are not owned; a (tag, handler) pair is listed at most once.
    void addHandler(NuGameContentProxyHandler* handler, int tag);
    void removeHandler(NuGameContentProxyHandler* handler, int tag);
    const HandlerList& getHandlerList() const { return handlers_; }
    bool hasHandler(NuGameContentProxyHandler* handler, int tag) const;

    // The recorded tag of a URL, or 0.
    int getTagFromUrl(const std::string& url) const;
    void removeTagFromUrl(std::string url);

    // What the native callback does: look the tag up, forget it on 2, 4 or 5, then tell every
    // handler of that tag, in registration order.
    void dispatchDownloadState(const std::string& url, unsigned long long downloadedBytes,
                               unsigned long long totalBytes, DownloadState state);

  private:
    NuGameContentProxy() = default;
    HandlerList handlers_;
    std::map<std::string, int> urlTags_;
    // Per URL: cancelled transfers whose end has not been reported yet, and whether the URL was
    // asked for again after such a cancel.
    struct Superseded {
        int cancelled = 0;
        bool askedAgain = false;
    };
    std::map<std::string, Superseded> superseded_;
};

// The host's own cancel-everything, which no game operation calls.
bool NuGCPCancelAllDownloads();
