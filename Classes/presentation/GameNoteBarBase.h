#pragma once
// A lane flash: the short picture a lane shows when it is tapped, in the look of the note type
// that was hit (0 when the tap hit nothing). Pooled per lane and reused in turn.

#include <string>

#include "engine/scene/Node.h"
#include "gameplay/Song.h"

class GameNoteBarBase : public engine::Node {
  public:
    ENGINE_CREATE_FUNC(GameNoteBarBase)
    ~GameNoteBarBase() override;

    // Binds the layout member "mSprDefault"; retained while bound.
    void setDefaultSprite(engine::Node* sprite);

    // Shows the flash picture for the type; a type without one leaves the picture as it is.
    void setNoteBarByType(Song::NoteType type);
    const std::string& getPictureName() const { return mPictureName; }

  protected:
    GameNoteBarBase() = default;

  private:
    engine::Node* mSprDefault = nullptr;
    std::string mPictureName;
};
