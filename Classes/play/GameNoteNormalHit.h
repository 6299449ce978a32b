#pragma once
// The burst shown where a normal or held note was hit, in the note's touched picture. Pooled and
// reused in turn; it hides itself when its timeline ends.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "gameplay/Song.h"

class GameNoteNormalHit : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameNoteNormalHit)

    // Binds "mNote", the burst's picture.
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::Sprite* getNoteSprite() const { return mNote; }

    // Shows the touched picture for the note's type; the fever flag is not used.
    void setInfo(Song::Note& note, bool fever);

    void onTimelineCompleted(const char* sequenceName) override;

  protected:
    GameNoteNormalHit() = default;

  private:
    engine::RefPtr<engine::Sprite> mNote;
};
