#pragma once
// The host's notice-board web page.

class NuGameBoardHandler {
  public:
    virtual ~NuGameBoardHandler() = default;
    virtual void onNuGameBoardViewClose() = 0;
};

class NuGameBoard {
  public:
    static NuGameBoard* sharedInstance();

    // The texts go to the host in order; a null fourth text is sent as the empty text.
    void showBoardPage(const char* a, const char* b, const char* c, const char* d, bool flag, const char* e,
                       const char* f, const char* g);
    void close();

    // Not owned; null means nobody listens.
    void setHandlerImpl(NuGameBoardHandler* handler) { handler_ = handler; }
    NuGameBoardHandler* getHandler() const { return handler_; }

  private:
    NuGameBoard() = default;
    NuGameBoardHandler* handler_ = nullptr;  // not owned
};
