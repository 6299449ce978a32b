#pragma once
// The build settings and the screen names. They are fixed when the library is built; nothing
// changes them at run time.

namespace Constants {

namespace Define {
// The design resolution, in points.
inline constexpr int ScreenWidth = 960;
inline constexpr int ScreenHeight = 640;
// The frame interval given to the engine: 1/60 s, as a float.
inline constexpr float FrameRate = 1.0f / 60.0f;
// Development switches: frame statistics on screen, the note player's counter and the
// development downloads.
inline constexpr bool DevMode = false;
// The master switch of all game sound.
inline constexpr bool PlaySound = true;
// Whether the intro counts as shown before it ever was.
inline constexpr bool SkipIntroMovie = false;
// Always go to the tutorial after the title screen.
inline constexpr bool forcePlayMainTutorial = false;
// The platform this build is for.
inline constexpr bool IsAndroid = true;

// Who this app is to the content patcher and to the store.
inline constexpr const char* CmsId = "beatling-cms";
inline constexpr const char* AppId = "org.beatling.game";

// Where the song files come from: the content server, and the development server that
// DevMode builds fetch charts from instead (the leading ContentServerBase of a file's url is
// replaced by DevServerBase).
inline constexpr const char* ContentServerBase = "http://content.beatling.org/appdata/drumfest/";
inline constexpr const char* DevServerBase = "http://dev.beatling.org/data/";
}  // namespace Define

// The names the screens' main layers record when they enter the stage.
namespace LayerName {
inline constexpr const char* Game = "game";
inline constexpr const char* Home = "home";
inline constexpr const char* Tutorial = "tutorial";
inline constexpr const char* Title = "title";
inline constexpr const char* Intro = "intro";
inline constexpr const char* None = "none";
}  // namespace LayerName

}  // namespace Constants
