#pragma once
// The back-key stack: screens' main layers and open dialogs push themselves when they enter the
// stage and pop themselves when they leave, so the back key reaches the most recent dialog that
// is still open, or the screen when none is.

#include <vector>

#include "common/BackBtnHandler.h"

class BackBtnManager {
  public:
    // The process-wide stack, created on first use and never destroyed.
    static BackBtnManager* Inst();

    // Puts the handler on top, even when it is already on the stack (not owned).
    void pushHandler(BackBtnHandler* handler);
    // Removes every occurrence of the handler, wherever it is; the others keep their order.
    void popHandler(BackBtnHandler* handler);
    // Tells the top handler about the back key; nothing when the stack is empty or its top is null.
    void process();
    // The top handler, or null when the stack is empty.
    BackBtnHandler* getCurrHandler() const;

    const std::vector<BackBtnHandler*>& getHandlers() const { return mHandlers; }

  private:
    BackBtnManager() = default;

    std::vector<BackBtnHandler*> mHandlers;  // not owned; the last is the top
};
