#include "common/BackBtnManager.h"

#include <algorithm>

#include "engine/base/RefPtr.h"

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
    // A handler that closes its dialog may drop the last reference to itself: it stays alive
    // until it returns.
    BackBtnHandler* handler = mHandlers.back();
    const engine::RefPtr<engine::Ref> keep(dynamic_cast<engine::Ref*>(handler));
    handler->onBackBtnClicked();
}

BackBtnHandler* BackBtnManager::getCurrHandler() const {
    return mHandlers.empty() ? nullptr : mHandlers.back();
}
