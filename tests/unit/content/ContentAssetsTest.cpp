// Checks the shipped assets and the demo content with the engine's own readers: every name the
// game's code uses exists, every atlas, picture, font, sound, movie and layout reads, and the
// song pictures have the sizes the screens scale them for. A missing or broken file fails here
// before anyone meets a blank sprite or a silent effect in the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/render/AtlasReader.h"
#include "engine/render/Image.h"
#include "engine/text/BMFontReader.h"
#include "support/TestPaths.h"

namespace fs = std::filesystem;

namespace {

fs::path sourceDir() {
    return testing_support::sourceDir();
}

fs::path assets() {
    return sourceDir() / "assets";
}

// Binary mode keeps the bytes as they are on disk, which the movie and layout checks need. A file
// that cannot be opened gives an empty string rather than an error, so callers notice it through
// their own checks.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// kind -> names, from required_assets.txt beside this test.
std::map<std::string, std::vector<std::string>> required() {
    std::map<std::string, std::vector<std::string>> names;
    std::istringstream in(readText(sourceDir() / "tests/unit/content/required_assets.txt"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // The line is split at its first space only, so a name may itself contain spaces. A line
        // without a space has no name and is skipped.
        auto space = line.find(' ');
        if (space == std::string::npos) continue;
        names[line.substr(0, space)].push_back(line.substr(space + 1));
    }
    return names;
}

// Searches subfolders too. A missing folder gives an empty list, which is why callers that need
// files assert that the list is not empty. The result is sorted because directory iteration has no
// fixed order and failures should come out in the same order on each run.
std::vector<fs::path> filesWithExtension(const fs::path& dir, const std::string& extension) {
    std::vector<fs::path> found;
    if (!fs::exists(dir)) return found;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == extension) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Atlas name ("game.plist") -> its frame names.
std::map<std::string, std::set<std::string>> atlasFrames() {
    std::map<std::string, std::set<std::string>> atlases;
    for (const auto& path : filesWithExtension(assets() / "images", ".plist")) {
        engine::AtlasDocument doc;
        std::string error;
        // An atlas that does not parse is left out here without a failure;
        // EveryAtlasReadsAndItsPictureHasTheStatedSize reports it with the reader's error.
        if (!engine::AtlasReader::parseFile(path.string(), doc, &error)) continue;
        // The key is the bare file name, the form in which a layout's sprite sheets are looked up
        // later. Atlases of the same name in different folders would be merged into one set.
        auto& names = atlases[path.filename().string()];
        for (const auto& frame : doc.frames)
            names.insert(frame.name);
    }
    return atlases;
}

// The result of initWithFile is not returned; callers recognise a failed decode by a width that is
// not above 0 and print the error text.
engine::Image decode(const fs::path& path, std::string* error) {
    engine::Image image;
    image.initWithFile(path.string(), error);
    return image;
}

}  // namespace

TEST(ContentAssets, TheListOfRequiredNamesIsRead) {
    // The map is not const, so operator[] turns a missing kind into a size of 0 and a readable
    // failure. The other tests use at(), which throws for a missing kind. The exact counts have to
    // be updated together with required_assets.txt.
    auto names = required();
    EXPECT_EQ(names["frame"].size(), 89u);
    EXPECT_EQ(names["layout"].size(), 42u);
    EXPECT_EQ(names["effect"].size(), 46u);
}

TEST(ContentAssets, EveryAtlasReadsAndItsPictureHasTheStatedSize) {
    auto plists = filesWithExtension(assets() / "images", ".plist");
    ASSERT_FALSE(plists.empty());
    for (const auto& path : plists) {
        SCOPED_TRACE(path.filename().string());
        engine::AtlasDocument doc;
        std::string error;
        ASSERT_TRUE(engine::AtlasReader::parseFile(path.string(), doc, &error)) << error;
        EXPECT_FALSE(doc.frames.empty());
        // The picture's name is taken relative to the folder of its own plist.
        fs::path picture = path.parent_path() / doc.textureFileName;
        engine::Image image = decode(picture, &error);
        // Stops at a picture that did not decode, so that the size comparisons below do not add
        // misleading failures.
        ASSERT_GT(image.getWidth(), 0) << error;
        EXPECT_EQ(image.getWidth(), doc.textureWidth);
        EXPECT_EQ(image.getHeight(), doc.textureHeight);
    }
}

TEST(ContentAssets, EveryFrameTheGameLooksUpIsInAnAtlas) {
    auto atlases = atlasFrames();
    std::map<std::string, std::string> owner;
    for (const auto& [atlas, names] : atlases) {
        for (const auto& name : names) {
            // emplace returns false when another atlas already owns the name, and the first owner
            // stays. A frame name must be unique across all atlases, since this lookup goes by
            // frame name alone.
            EXPECT_TRUE(owner.emplace(name, atlas).second) << name << " is in two atlases";
        }
    }
    const auto names = required();
    for (const auto& name : names.at("frame")) {
        auto it = owner.find(name);
        // This has to be an ASSERT, because the iterator is dereferenced below for names that
        // start with "jump".
        ASSERT_NE(it, owner.end()) << name << " is in no atlas";
        // The cross-promotion animation draws all its frames from one batch texture.
        if (name.rfind("jump", 0) == 0) {
            EXPECT_EQ(it->second, "home_appjump.plist") << name;
        }
    }
}

TEST(ContentAssets, FramesHaveTheSizesTheViewsRelyOn) {
    // Frames of all atlases go into one map by name. This relies on names being unique, which the
    // previous test checks; otherwise the atlas read last would win.
    std::map<std::string, engine::AtlasFrame> frames;
    for (const auto& path : filesWithExtension(assets() / "images", ".plist")) {
        engine::AtlasDocument doc;
        ASSERT_TRUE(engine::AtlasReader::parseFile(path.string(), doc, nullptr));
        for (const auto& frame : doc.frames)
            frames[frame.name] = frame;
    }
    // A held note's body stretches from a 132-pixel picture.
    for (const char* body : {"cont_node_body.png", "cont_node_body_fail.png", "fever_cont_node_body.png"})
        EXPECT_EQ(frames[body].height, 132) << body;
    // Notes are removed once 66 points below the screen, so their art stays within 66 of the centre.
    for (int k = 1; k <= 3; ++k) {
        char name[32];
        // %02d gives normal_node_01.png to normal_node_03.png, 18 characters each, which fit the
        // buffer with the closing zero. The limit of 132 is twice 66: a picture centred on its
        // position then reaches at most 66 points above it.
        std::snprintf(name, sizeof name, "normal_node_%02d.png", k);
        EXPECT_LE(frames[name].height, 132) << name;
    }
    // Page dots are laid out 35 points apart.
    EXPECT_LE(frames["home_page_indicator.png"].width, 35);
}

TEST(ContentAssets, EveryPictureFileDecodes) {
    const auto names = required();
    for (const auto& name : names.at("file")) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(assets() / "images" / name));
        // Listed files of other types only have to exist, as decode is meant for pictures.
        if (fs::path(name).extension() != ".png") continue;
        std::string error;
        EXPECT_GT(decode(assets() / "images" / name, &error).getWidth(), 0) << error;
    }
    // A second pass over the folder also covers pictures that the list does not name, including
    // those in subfolders.
    for (const auto& path : filesWithExtension(assets() / "images", ".png")) {
        std::string error;
        EXPECT_GT(decode(path, &error).getWidth(), 0) << path << ": " << error;
    }
    std::string error;
    engine::Image empty = decode(assets() / "images/home_item_empty.png", &error);
    EXPECT_EQ(empty.getWidth(), 256);
    for (int page = 1; page <= 7; ++page) {
        engine::Image picture =
            decode(assets() / "images" / ("i_popup_" + std::to_string(page) + ".png"), &error);
        EXPECT_EQ(picture.getWidth(), 960) << page;
        EXPECT_EQ(picture.getHeight(), 640) << page;
    }
}

TEST(ContentAssets, SongPicturesHaveTheSizesTheScreensScaleThemFor) {
    auto pictures = filesWithExtension(sourceDir() / "content/songs", ".png");
    ASSERT_FALSE(pictures.empty());
    for (const auto& path : pictures) {
        SCOPED_TRACE(path.string());
        std::string error;
        engine::Image image = decode(path, &error);
        ASSERT_GT(image.getWidth(), 0) << error;
        // Only icons and screenshots have fixed sizes. A picture with another name just has to
        // decode.
        std::string name = path.filename().string();
        if (name == "icon.png") {
            // drawn for the 220 points of a home cell (32 points shown 6.875 times), so it is
            // never blown up there: square, with at least a pixel a point
            EXPECT_EQ(image.getWidth(), image.getHeight());
            EXPECT_GE(image.getWidth(), 220);
        } else if (name.rfind("screenshot", 0) == 0) {
            EXPECT_EQ(image.getWidth(), 960);
            EXPECT_EQ(image.getHeight(), 640);
        }
    }
}

TEST(ContentAssets, BitmapFontsReadAndHaveTheGlyphsTheLabelsWrite) {
    struct Font {
        const char* file;
        std::string glyphs;
    };
    // Percentages ("45.50%"), balances and scores ("1,234", "-1"); song titles and the download
    // texts ("Download 42.50%", "Load Completed").
    std::string catalog = readText(sourceDir() / "content/catalog.json");
    std::string titles;
    // Titles are picked out by plain text search rather than by parsing, so the catalog must write
    // the key with exactly one space after the colon.
    for (std::size_t at = catalog.find("\"title\": \""); at != std::string::npos;
         at = catalog.find("\"title\": \"", at + 1)) {
        // The search text is 10 characters long, so the title starts 10 after the match and runs
        // to the next quote. For a match at 100 and the title Duck, start is 110, the closing
        // quote is at 114 and 4 characters are copied.
        std::size_t start = at + 10;
        titles += catalog.substr(start, catalog.find('"', start) - start);
    }
    ASSERT_FALSE(titles.empty());
    // The number font needs only the characters of formatted figures, while the text font must
    // cover every character of the shipped titles. A new title with an unusual character therefore
    // fails here until the font has it.
    for (const Font& font : {Font{"font_number.fnt", "0123456789,.%-"},
                             Font{"font_text.fnt", titles + "Download 42.50% Load Completed"}}) {
        SCOPED_TRACE(font.file);
        engine::BMFontDocument doc;
        std::string error;
        fs::path path = assets() / "fonts" / font.file;
        ASSERT_TRUE(engine::BMFontReader::parseFile(path.string(), doc, &error)) << error;
        // Exactly one page is required before pages[0] is read, and a single picture then has to
        // hold all glyphs.
        ASSERT_EQ(doc.pages.size(), 1u);
        engine::Image page = decode(path.parent_path() / doc.pages[0], &error);
        ASSERT_GT(page.getWidth(), 0) << error;
        EXPECT_EQ(page.getWidth(), doc.scaleW);
        // The unsigned type keeps a byte above 127 from turning into a negative character code.
        for (unsigned char c : font.glyphs)
            EXPECT_EQ(doc.glyphs.count(c), 1u) << "no glyph for '" << c << "'";
    }
}

TEST(ContentAssets, EverySoundDecodes) {
    // No sound card on build machines: SDL's dummy driver decodes and plays into nothing.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The driver variable must be set before this first call in the test, because SDL reads it
    // when it opens the audio device.
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    ASSERT_TRUE(audio->isReady());
    const auto names = required();
    for (const auto& name : names.at("effect")) {
        fs::path path = assets() / "sounds" / name;
        EXPECT_TRUE(audio->preloadEffect(path.string())) << name;
        // Each effect is released before the next is loaded, so the whole set is never held in
        // memory at once.
        audio->unloadEffect(path.string());
    }
    for (const auto& name : names.at("music"))
        EXPECT_TRUE(audio->preloadBackgroundMusic((assets() / "sounds" / name).string())) << name;
    auto songs = filesWithExtension(sourceDir() / "content/songs", ".mp3");
    ASSERT_FALSE(songs.empty());
    for (const auto& song : songs)
        EXPECT_TRUE(audio->preloadBackgroundMusic(song.string())) << song;
    engine::AudioEngine::end();
}

TEST(ContentAssets, MoviesAreMp4Files) {
    const auto names = required();
    for (const auto& name : names.at("movie")) {
        std::string bytes = readText(assets() / "movies" / name);
        // A missing movie reads as an empty string and stops here. The size check also protects
        // the substr below, which throws when its start lies past the end.
        ASSERT_GT(bytes.size(), 1000u) << name;
        // An MP4 file opens with a box made of a 4-byte length followed by its type, so the type
        // "ftyp" stands at offset 4.
        EXPECT_EQ(bytes.substr(4, 4), "ftyp") << name;
    }
}

namespace {

// Gathers the picture names a layout node can show, at rest or during an animation, then does the
// same for its children. Names used more than once are added more than once, which only repeats a
// check.
void collectPictures(const engine::LayoutNode& node, std::vector<std::string>& out) {
    const auto& p = node.properties;
    // The loop runs over pointers to optional values: *value tells whether the layout sets the
    // picture, and **value is its name. Pictures that are not set are left out, as they have
    // nothing to find.
    for (const auto* value : {&p.spriteFrame, &p.normalImage, &p.selectedImage, &p.disabledImage})
        if (*value) out.push_back(**value);
    for (const auto& state : p.background)
        if (state) out.push_back(*state);
    // Only sprite frame tracks are followed, because keyframes of other properties do not name a
    // picture. Without this step, a frame shown only in the middle of an animation would go
    // unchecked.
    for (const auto& animation : node.animations)
        for (const auto& track : animation.tracks)
            if (track.property == engine::TrackProperty::SpriteFrame)
                for (const auto& key : track.keyframes)
                    out.push_back(key.value.frame);
    for (const auto& child : node.children)
        collectPictures(child, out);
}

}  // namespace

TEST(ContentAssets, EveryLayoutParsesAndItsPicturesComeFromItsOwnAtlases) {
    auto atlases = atlasFrames();
    std::set<std::string> present;
    // Layouts are compared by bare file name, which is also how required_assets.txt and the
    // references between layouts name them.
    for (const auto& path : filesWithExtension(assets(), ".ccbi"))
        present.insert(path.filename().string());
    const auto names = required();
    for (const auto& name : names.at("layout"))
        EXPECT_EQ(present.count(name), 1u) << name << " is missing";

    for (const auto& name : present) {
        SCOPED_TRACE(name);
        std::vector<engine::LayoutDiagnostic> diagnostics;
        auto doc = engine::LayoutDocument::parse(readText(assets() / name), name, diagnostics);
        // Without a document there is no tree to walk, so the test ends here instead of going on
        // to a null pointer.
        ASSERT_TRUE(doc);
        // Every diagnostic counts as a failure, even when the parser still returned a document.
        for (const auto& d : diagnostics)
            ADD_FAILURE() << d.format(name);
        // A layout may embed others by file name; each of those must be among the files found
        // above.
        for (const auto& sub : doc->subLayoutFiles)
            EXPECT_EQ(present.count(sub), 1u) << sub;
        std::vector<std::string> pictures;
        collectPictures(doc->root, pictures);
        for (const auto& picture : pictures) {
            // A picture may be a loose file in the images folder or a frame of an atlas that this
            // layout lists. A frame that exists only in some other atlas is not accepted, as the
            // layout does not name that sheet.
            bool found = fs::exists(assets() / "images" / picture);
            // The count test comes first so that atlases[sheet] is evaluated only for a known
            // sheet; operator[] would otherwise add an empty atlas to the map for the layouts that
            // follow.
            for (const auto& sheet : doc->spriteSheets)
                found = found || (atlases.count(sheet) && atlases[sheet].count(picture));
            EXPECT_TRUE(found) << picture << " is in none of the file's atlases and is no picture file";
        }
    }
}
