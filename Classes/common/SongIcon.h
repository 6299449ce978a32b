#pragma once
// Song icons are drawn for a 32-point picture that each screen shows enlarged (6.875 times in a
// song cell, 5.6 on the result, 6.5 in the ready dialog). An icon file with more pixels is
// shown at the same size with all of them, so a large icon stays sharp where a small one would
// be blown up.

#include "engine/render/Texture2D.h"

namespace song_icon {

constexpr float kDesignSize = 32.0f;

// The scale that shows `icon` as large as a 32-pixel icon at `enlargement`.
inline float scaleFor(const engine::Texture2D* icon, float enlargement) {
    if (icon == nullptr || icon->getPixelsWide() <= 0) return enlargement;
    return enlargement * kDesignSize / float(icon->getPixelsWide());
}

}  // namespace song_icon
