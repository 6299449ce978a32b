#pragma once
// The burst shown where a normal or held note was hit, in the note's touched picture. Pooled and
// reused in turn; it hides itself when its timeline ends.

#include "common/GameObject.h"
#include "gameplay/Song.h"

namespace engine {
class Sprite;
}

class GameNoteNormalHit : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameNoteNormalHit)
    ~GameNoteNormalHit() override;

    // Binds "mNote", the burst's picture.
    bool onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) override;
    engine::Sprite* getNoteSprite() const { return mNote; }

    // Shows the touched picture for the note's type; the fever flag is not used.
    void setInfo(Song::Note& note, bool fever);

    void onTimelineCompleted(const char* sequenceName) override;

  protected:
    GameNoteNormalHit() = default;

  private:
    engine::Sprite* mNote = nullptr;
};
