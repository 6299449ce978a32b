#pragma once
// The host's native message and input boxes. A shown box takes the next sequence id (the first
// box gets 1) and is recorded with its handler and message id until the host answers; the answer
// reaches that handler with the message id and the index of the pressed button (0 first). A
// handler that goes away must call unregisterHandler, so that a late answer reaches nobody.

#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class NuGameMsgBoxHandler {
  public:
    virtual ~NuGameMsgBoxHandler() = default;
    virtual void onNuGameMsgBoxResult(int msgId, int button) = 0;
    virtual void onNuGameMsgInputBoxResult(int msgId, int button, std::string text) {}
};

class NuGameMsgBox {
  public:
    static NuGameMsgBox* sharedInstance();

    // show(handler, msgId, title, message, "OK", "Later", nullptr): the button texts follow the
    // message and end with a null pointer. Only texts are accepted; anything after the null
    // pointer is ignored, and a missing terminator is harmless.
    template <typename... Buttons>
    void show(NuGameMsgBoxHandler* handler, int msgId, const char* title, const char* message,
              Buttons... buttons) {
        showWithButtons(handler, msgId, title, message, collect(buttons...), false);
    }
    template <typename... Buttons>
    void showInputBox(NuGameMsgBoxHandler* handler, int msgId, const char* title, const char* message,
                      Buttons... buttons) {
        showWithButtons(handler, msgId, title, message, collect(buttons...), true);
    }

    // The type-safe core of show and showInputBox.
    void showWithButtons(NuGameMsgBoxHandler* handler, int msgId, const char* title, const char* message,
                         const std::vector<const char*>& buttons, bool inputBox);

    // Takes the next sequence id, records (handler, msgId) under it and answers it.
    int registerHandler(NuGameMsgBoxHandler* handler, int msgId);
    // The record of a sequence id, or (null, -1); removes it when asked.
    std::pair<NuGameMsgBoxHandler*, int> getSeqId2Info(int seqId, bool remove);
    // Drops every pending record of the handler.
    void unregisterHandler(NuGameMsgBoxHandler* handler);

    // The sequence id of the box shown last (0 before the first).
    static int getCurrentSeqId() { return g_iCurrentSeqId; }

  private:
    NuGameMsgBox() = default;

    static int g_iCurrentSeqId;

    template <typename... Buttons>
    static std::vector<const char*> collect(Buttons... buttons) {
        static_assert((std::is_convertible_v<Buttons, const char*> && ...), "button texts must be texts");
        std::vector<const char*> texts;
        bool ended = false;
        for (const char* text : {static_cast<const char*>(buttons)..., static_cast<const char*>(nullptr)}) {
            if (!text) ended = true;
            if (!ended) texts.push_back(text);
        }
        return texts;
    }

    std::map<int, std::pair<NuGameMsgBoxHandler*, int>> pending_;
};
