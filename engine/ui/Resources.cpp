/*
 * Turns resource paths into shared textures, sprites and fonts, and lets scene fields name them by
 * path. A loader looks in its cache first, then has filePath check the path before the disk is
 * touched. Only successes are cached, so a failed path is tried and logged again at the next
 * request. Sprites are built on loadTexture, so a sprite and a texture loaded from the same path
 * share one Texture.
 */
#include "engine/ui/Resources.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"

namespace engine {

namespace fs = std::filesystem;

SpritePtr Sprite::ofTexture(TexturePtr texture, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->name = name.empty() && texture ? texture->name : std::move(name);
    if (texture) s->rect = {0, 0, float(texture->width), float(texture->height)};
    // Moved last, because the name and the rect above are read from it.
    s->texture = std::move(texture);
    return s;
}

namespace {

std::string stemOf(const std::string& path) { return fs::path(path).stem().string(); }

bool hasPngExtension(const fs::path& p) {
    std::string e = p.extension().string();
    // Lower-casing lets "A.PNG" match. The lambda takes unsigned char because tolower is undefined
    // for negative values other than EOF.
    std::transform(e.begin(), e.end(), e.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return e == ".png";
}

}  // namespace

Resources::Resources(Engine& engine)
    : engine_(engine), root_(joinPath(engine.config().contentDir, "assets")) {}

Resources* findResources(Engine& engine) { return engine.findSystem<Resources>(); }

std::string Resources::filePath(const std::string& resourcePath) const {
    if (!staysInside(resourcePath)) {
        engine_.log().error("resource path refused (must be relative and stay below " + root_ + "): \"" +
                            resourcePath + "\"");
        return {};
    }
    return joinPath(root_, resourcePath);
}

// Swapping with an empty vector gives the memory back, where clear() would keep the capacity. A
// 1024 x 1024 picture frees 4 MiB.
void Texture::releasePixels() const {
    if (path.empty()) return;
    std::vector<std::uint8_t>().swap(pixels);
}

TexturePtr Resources::loadTexture(const std::string& path) {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    // In a run that decodes no pictures, the cached texture has its width and height but empty
    // pixels.
    TexturePtr t = readTexture(path, engine_.config().decodesPictures);
    if (t) textures_[path] = t;
    return t;
}

TexturePtr Resources::withPixels(const TexturePtr& texture) {
    // A picture without a path comes back as it is even when its pixels are empty, since there is
    // no file to read.
    if (!texture || !texture->pixels.empty() || texture->path.empty()) return texture;
    // Decodes whatever decodesPictures says, because the caller asked for pixels. A failure is
    // logged in readTexture and passed on as null.
    TexturePtr again = readTexture(texture->path, true);
    // Sprite rects are in pixels of the picture first loaded, so a file that now has another size
    // cannot stand in for it.
    if (again && (again->width != texture->width || again->height != texture->height)) {
        engine_.log().error("texture changed size since it was loaded: " + filePath(texture->path));
        return nullptr;
    }
    return again;
}

TexturePtr Resources::readTexture(const std::string& path, bool withPixels) {
    std::string file = filePath(path);
    if (file.empty()) return nullptr;
    // The error_code overload reports a failed lookup as "not a regular file" instead of throwing.
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        engine_.log().error("texture not found: " + file);
        return nullptr;
    }
    std::optional<std::string> bytes;
    if (withPixels) {
        bytes = readFile(file);
    } else if (FileContents start = readFileStart(file, kPngHeaderBytes); start.read()) {
        bytes = std::move(start.bytes);
    }
    if (!bytes) {
        engine_.log().error("texture unreadable: " + file);
        return nullptr;
    }
    std::string why;
    // Both readers return a pointer to const, yet the path must still be set. They create the
    // Texture as non-const and nobody else holds it yet, so the cast and the write are well
    // defined.
    std::shared_ptr<Texture> t = std::const_pointer_cast<Texture>(
        withPixels ? decodePng(*bytes, stemOf(path), &why) : readPngSize(*bytes, stemOf(path), &why));
    if (!t) {
        engine_.log().error("texture not loaded: " + file + ": " + why);
        return nullptr;
    }
    t->path = path;
    return t;
}

SpritePtr Resources::loadSprite(const std::string& path) {
    if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
    TexturePtr t = loadTexture(path);
    if (!t) return nullptr;
    // ofTexture returns a const Sprite, so it is copied to set the path; the copy still shares the
    // same Texture.
    auto s = std::make_shared<Sprite>(*Sprite::ofTexture(t, stemOf(path)));
    s->path = path;
    SpritePtr sp = s;
    sprites_[path] = sp;
    // try_emplace keeps the first sprite of a name: after "a/icon.png" and then "b/icon.png",
    // findSprite("icon") still gives the one from a.
    spritesByName_.try_emplace(sp->name, sp);
    return sp;
}

std::vector<SpritePtr> Resources::loadAllSprites(const std::string& folder) {
    std::vector<SpritePtr> out;
    std::string dir = filePath(folder);
    if (dir.empty()) return out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        engine_.log().error("resource folder not found: " + dir);
        return out;
    }
    std::vector<std::string> names;
    // A listing error ends the loop, but the names gathered so far are still loaded. Errors about
    // a single entry go to fe, so they skip that entry without ending the listing.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (it->is_regular_file(fe) && hasPngExtension(it->path())) names.push_back(it->path().filename().string());
    }
    if (ec) engine_.log().error("resource folder not fully listed: " + dir + ": " + ec.message());
    // Directory iteration has no specified order; sorting makes the result the same on every run.
    std::sort(names.begin(), names.end());  // std::string compares bytewise
    out.reserve(names.size());
    std::string prefix = folder;
    // "ui" and "ui/" both give "ui/a.png", so the sprites share cache entries with direct
    // loadSprite calls for that path.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (const auto& n : names)
        if (SpritePtr s = loadSprite(prefix + n)) out.push_back(std::move(s));
    return out;
}

SpritePtr Resources::findSprite(std::string_view name) const {
    auto it = spritesByName_.find(std::string(name));
    return it == spritesByName_.end() ? nullptr : it->second;
}

FontPtr Resources::loadFont(const std::string& path) {
    if (auto it = fonts_.find(path); it != fonts_.end()) return it->second;
    std::string file = filePath(path);
    if (file.empty()) return nullptr;
    std::error_code ec;
    // Only the file's existence is checked; its contents are not opened, so a damaged font still
    // gets a handle.
    if (!fs::is_regular_file(file, ec)) {
        engine_.log().error("font not found: " + file);
        return nullptr;
    }
    auto f = std::make_shared<Font>(Font{stemOf(path), path});
    fonts_[path] = f;
    return f;
}

// Codecs. A path that fails to load is a content error: logged by the loader, field left null.
namespace {
// Shared by the three codecs. The result type is taken from what load returns, and the call inside
// decltype is never run. JSON null gives a null pointer without calling load or logging anything.
template <class Load>
auto readByPath(const Json& j, LoadContext& c, const std::string& p, const char* what, Load load) {
    using R = decltype(load(std::string()));
    if (j.is_null()) return R{};
    if (!j.is_string()) c.fail(p, std::string("a resource path of a ") + what + " or null");
    return load(c.string(j, p));
}
std::string quoted(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

void FieldCodec<SpritePtr>::read(SpritePtr& v, const Json& j, LoadContext& c, const std::string& p) {
    // Without a Resources system, a temporary one serves this single read and its caches go with
    // it; the sprite lives on through v.
    v = readByPath(j, c, p, "sprite", [&](const std::string& path) { return Resources::with(c.engine(), [&](Resources& r) { return r.loadSprite(path); }); });
}
std::string FieldCodec<SpritePtr>::text(const SpritePtr& v) {
    // A sprite made in code has no path, so its name is shown instead.
    return v ? quoted(v->path.empty() ? v->name : v->path) : "null";
}
void FieldCodec<TexturePtr>::read(TexturePtr& v, const Json& j, LoadContext& c, const std::string& p) {
    v = readByPath(j, c, p, "texture", [&](const std::string& path) { return Resources::with(c.engine(), [&](Resources& r) { return r.loadTexture(path); }); });
}
std::string FieldCodec<TexturePtr>::text(const TexturePtr& v) { return v ? quoted(v->name) : "null"; }
void FieldCodec<FontPtr>::read(FontPtr& v, const Json& j, LoadContext& c, const std::string& p) {
    v = readByPath(j, c, p, "font", [&](const std::string& path) { return Resources::with(c.engine(), [&](Resources& r) { return r.loadFont(path); }); });
}
std::string FieldCodec<FontPtr>::text(const FontPtr& v) { return v ? quoted(v->path) : "null"; }

}  // namespace engine
