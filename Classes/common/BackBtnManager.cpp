/*
 * Keeps raw handler pointers in a vector and sends the back key to the last one alone.
 */
#include "common/BackBtnManager.h"

#include <algorithm>

BackBtnManager* BackBtnManager::Inst() {
    static BackBtnManager* instance = new BackBtnManager();
    return instance;
}

void BackBtnManager::pushHandler(BackBtnHandler* handler) {
    mHandlers.push_back(handler);
}

void BackBtnManager::popHandler(BackBtnHandler* handler) {
    mHandlers.erase(std::remove(mHandlers.begin(), mHandlers.end(), handler), mHandlers.end());
}

void BackBtnManager::process() {
    if (mHandlers.empty() || mHandlers.back() == nullptr) return;
    // The handler may pop itself during this call, so nothing here touches the list afterwards.
    mHandlers.back()->onBackBtnClicked();
}

BackBtnHandler* BackBtnManager::getCurrHandler() const {
    return mHandlers.empty() ? nullptr : mHandlers.back();
}
