#pragma once
// The drum section's time display: a bar whose width is the fraction of time left and a hand
// that turns once per second of time left.

#include <string>

#include "engine/scene/Node.h"

class GameDrumProgress : public engine::Node {
  public:
    ENGINE_CREATE_FUNC(GameDrumProgress)
    ~GameDrumProgress() override;

    // Binds the layout members "mProgressBar" and "mSec"; each is retained while bound.
    void setParts(engine::Node* progressBar, engine::Node* sec);

    void initProgress(float total);
    float getProgress() const { return mTimeLeft; }
    // Counts the time down, never below 0, and shows it.
    void updateGame(float frameSeconds);

    void changeAnimation(const char* name);
    const std::string& getLastAnimation() const { return mLastAnimation; }

  protected:
    GameDrumProgress() = default;

  private:
    float mTimeLeft = 0.0f;
    float mTotalTime = 0.0f;
    engine::Node* mProgressBar = nullptr;
    engine::Node* mSec = nullptr;
    std::string mLastAnimation;
};
