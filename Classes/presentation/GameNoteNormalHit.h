#pragma once
// The burst shown where a normal or held note was hit, in the note's touched picture. Pooled and
// reused in turn.

#include <string>

#include "engine/scene/Node.h"
#include "gameplay/Song.h"

class GameNoteNormalHit : public engine::Node {
  public:
    ENGINE_CREATE_FUNC(GameNoteNormalHit)
    ~GameNoteNormalHit() override;

    // Binds the layout member "mNote"; retained while bound.
    void setNoteSprite(engine::Node* sprite);

    // Shows the touched picture for the note's type; the fever flag is not used.
    void setInfo(Song::Note& note, bool fever);
    const std::string& getPictureName() const { return mPictureName; }

  protected:
    GameNoteNormalHit() = default;

  private:
    engine::Node* mNote = nullptr;
    std::string mPictureName;
};
