#pragma once
// Interface pictures and fonts, loaded from the content folders by resource path
// ("ui/button.png", relative to contentDir + "/assets"). Loaded things are shared and
// immutable; a path is read from disk once per engine and then served from the cache.
//
// Content errors (a missing file, a file that is not a PNG, a path that leaves the resource
// root) are logged at error level with the path and give null, never an exception.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Engine;

// A rectangle: x, y of its lower-left corner, then its size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

// Pixels in RGBA8, rows top to bottom. The pixels are only on their way to the GPU: once a
// picture read from content is uploaded, the renderer lets them go (releasePixels) and reads
// the file again if a lost context ever needs them (Resources::withPixels). A picture made in
// code (a download, a captured backdrop) has no file to read again and keeps them.
struct Texture {
    std::string name;  // file name without extension, or what the creator chose
    std::string path;  // resource path it was read from; empty when made in code
    int width = 0;     // pixels
    int height = 0;    // pixels
    // width × height × 4 bytes; empty once released, and in a run that decodes no pictures
    // (EngineConfig::decodesPictures). Mutable because a loaded picture is
    // shared read-only and only the copy of its pixels goes; the drawing thread alone touches it.
    mutable std::vector<std::uint8_t> pixels;

    // Frees the pixels when they can be read again from `path`; a picture made in code keeps them.
    void releasePixels() const;
};
using TexturePtr = std::shared_ptr<const Texture>;

// A region of a texture with the point it turns and is placed about.
struct Sprite {
    std::string name;
    TexturePtr texture;
    Rect rect;                // in texture pixels, origin at the lower-left
    Vec2 pivot{0.5f, 0.5f};   // normalised within rect
    std::string path;         // resource path it was loaded from; empty when made in code

    // A sprite of the whole texture, pivot at its centre (what downloaded pictures become).
    static std::shared_ptr<const Sprite> ofTexture(TexturePtr texture, std::string name = {});
};
using SpritePtr = std::shared_ptr<const Sprite>;

// A font handle; glyphs are rasterised by the renderer, not here.
struct Font {
    std::string name;  // file name without extension
    std::string path;  // resource path
};
using FontPtr = std::shared_ptr<const Font>;

// Decodes PNG bytes. Null with the reason in *error for anything else, for truncated or
// corrupt data and for pictures beyond kMaxTextureSide.
TexturePtr decodePng(std::string_view bytes, const std::string& name, std::string* error);
// A picture's size from the start of its PNG file (kPngHeaderBytes are enough), without its
// pixels; the same refusals as decodePng for what the header shows.
TexturePtr readPngSize(std::string_view start, const std::string& name, std::string* error);
constexpr std::size_t kPngHeaderBytes = 64;
constexpr int kMaxTextureSide = 8192;  // pixels

class Resources : public System {
public:
    explicit Resources(Engine& engine);

    // Through the engine's Resources system when it has one, else read afresh without a
    // cache (so an engine without systems, as in tests, still reads its scene's sprites).
    template <class Fn>
    static auto with(Engine& engine, Fn&& fn);

    // Absolute file path of a resource path; empty (and logged) when the path is not a
    // plain relative path below the root.
    std::string filePath(const std::string& resourcePath) const;
    const std::string& root() const { return root_; }

    TexturePtr loadTexture(const std::string& path);
    // The picture with its pixels: `texture` itself while it holds them, else its file read
    // afresh (not cached: the copy goes when the caller lets it go). Null, logged, when the
    // file cannot be read again or no longer holds a picture of the same size.
    TexturePtr withPixels(const TexturePtr& texture);
    // One sprite of the whole picture, named after the file.
    SpritePtr loadSprite(const std::string& path);
    // Every PNG directly in the folder (subfolders are not entered), ordered by file name
    // compared bytewise; files that fail to load are logged and left out. A missing folder
    // is logged and gives an empty list.
    std::vector<SpritePtr> loadAllSprites(const std::string& folder);
    // The first sprite loaded so far with that name; null when none.
    SpritePtr findSprite(std::string_view name) const;
    // A handle for a font file (.ttf/.otf); null (logged) when the file is missing.
    FontPtr loadFont(const std::string& path);

    size_t cachedSprites() const { return sprites_.size(); }

private:
    // Reads the file without the cache, decoded or for its size alone; null (logged) when it
    // does not load.
    TexturePtr readTexture(const std::string& path, bool withPixels);

    Engine& engine_;
    std::string root_;
    std::unordered_map<std::string, TexturePtr> textures_;
    std::unordered_map<std::string, SpritePtr> sprites_;
    std::unordered_map<std::string, SpritePtr> spritesByName_;
    std::unordered_map<std::string, FontPtr> fonts_;
};

Resources* findResources(Engine& engine);

template <class Fn>
auto Resources::with(Engine& engine, Fn&& fn) {
    if (Resources* r = findResources(engine)) return fn(*r);
    Resources once(engine);
    return fn(once);
}

// Scene files name these by resource path: "sprite": "ui/button.png"; null for none.
// A path that does not load is logged and leaves the field null; a non-string is a scene error.
template <>
struct FieldCodec<SpritePtr> {
    static void read(SpritePtr& v, const Json& j, LoadContext& c, const std::string& p);
    static std::string text(const SpritePtr& v);
    static bool parse(SpritePtr&, std::string_view) { return false; }
};
template <>
struct FieldCodec<TexturePtr> {
    static void read(TexturePtr& v, const Json& j, LoadContext& c, const std::string& p);
    static std::string text(const TexturePtr& v);
    static bool parse(TexturePtr&, std::string_view) { return false; }
};
template <>
struct FieldCodec<FontPtr> {
    static void read(FontPtr& v, const Json& j, LoadContext& c, const std::string& p);
    static std::string text(const FontPtr& v);
    static bool parse(FontPtr&, std::string_view) { return false; }
};

}  // namespace engine
