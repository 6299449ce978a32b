#pragma once
// Something that answers the device's back key while it is the top of the back-key stack.

class BackBtnHandler {
  public:
    virtual ~BackBtnHandler() = default;
    virtual void onBackBtnClicked() = 0;
};
