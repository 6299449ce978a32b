#pragma once
// A lane flash: the short picture a lane shows when it is tapped, in the look of the note type
// that was hit (0 when the tap hit nothing). Pooled per lane and reused in turn; it hides itself
// when its timeline ends.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "gameplay/Song.h"

class GameNoteBarBase : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameNoteBarBase)

    // Binds "mSprDefault", the flash picture.
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::Sprite* getDefaultSprite() const { return mSprDefault; }

    // Shows the flash picture for the type; a type without one leaves the picture as it is.
    void setNoteBarByType(Song::NoteType type);
    // The picture name for a type, null for a type without one.
    static const char* pictureForType(Song::NoteType type);

    void onTimelineCompleted(const char* sequenceName) override;

  protected:
    GameNoteBarBase() = default;

  private:
    engine::RefPtr<engine::Sprite> mSprDefault;
};
