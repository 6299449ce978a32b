#pragma once
// The view of a normal or special note scrolling down a lane.
//
// The note player creates it from "game_note_normal.ccbi" (types 1 to 3),
// "game_note_special_hart.ccbi" (100) or "game_note_special_star.ccbi" (101), moves it, fails it
// and removes it; the view only chooses its picture: touched, failed or normal, by note type.
// Special notes have no entry and keep the picture their layout gave them.

#include <string>

#include "engine/scene/Node.h"
#include "gameplay/Song.h"

class GameNoteNormal : public engine::Node {
  public:
    ENGINE_CREATE_FUNC(GameNoteNormal)
    ~GameNoteNormal() override;

    // Binds the picture sprite (layout member "mNote"); retained while bound.
    void setNoteSprite(engine::Node* sprite);
    engine::Node* getNoteSprite() const { return mNote; }

    void setNoteInfo(Song::Note& note);
    const Song::Note& getNoteInfo() const { return mNoteInfo; }
    void setFail();
    bool isFailed() const { return mFail; }
    void setTouch(int touched);
    // Fever keeps the ordinary look.
    void setFever(bool) {}

    // Shows the picture of the current state.
    void invalidateSprite();
    // Shows the named picture on the note sprite; a null name or no sprite changes nothing.
    void setNoteBySpriteName(const char* name);
    // The picture last shown, empty while the layout's own picture stands.
    const std::string& getPictureName() const { return mPictureName; }

  protected:
    GameNoteNormal() = default;

  private:
    engine::Node* mNote = nullptr;
    Song::Note mNoteInfo;
    bool mFever = false;
    bool mFail = false;
    bool mTouch = false;
    std::string mPictureName;
};
