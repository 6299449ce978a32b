#pragma once
// A source and destination blend factor pair (GL enum values).

namespace engine {

struct BlendFunc {
    unsigned int src;
    unsigned int dst;

    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // ONE, ONE_MINUS_SRC_ALPHA: for premultiplied textures, which every PNG texture is.
    static const BlendFunc kAlphaPremultiplied;
    // SRC_ALPHA, ONE_MINUS_SRC_ALPHA: for straight colours (colour layers, straight textures).
    static const BlendFunc kAlphaNonPremultiplied;
    // ONE, ZERO: blending off.
    static const BlendFunc kDisable;
    // SRC_ALPHA, ONE: additive glow.
    static const BlendFunc kAdditive;
};

}  // namespace engine
