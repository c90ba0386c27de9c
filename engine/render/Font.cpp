/*
 * Turns a TrueType file into sheets of glyphs, one per whole pixel size, and text into quads that
 * sample them. BakeAtlas() draws a size's pixels, on a worker ahead of time or in the caller on
 * first need; MakeAtlas() stores them and Uploaded() makes the texture. The worker shares only the
 * font's bytes, which stay unchanged, and Preparation. The sheets and cached layouts have no lock,
 * so calls that touch them must not overlap. PrepareAtlases() is optional: without it sheets are
 * baked on first use.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>

#include <spdlog/spdlog.h>
#include <stb/stb_truetype.h>

namespace Engine {

namespace {

struct GlyphRange {
    int First;
    int Count;
};
// Latin-1 plus dashes, quotes and the ellipsis, which dialogue text uses.
constexpr GlyphRange kRanges[] = {{32, 224}, {0x2010, 0x17}};
constexpr int kFallback = '?';
constexpr int kLargestSheet = 2048;

// Decodes one UTF-8 character and advances `i`; malformed bytes read as the fallback.
int NextCodepoint(std::string_view text, std::size_t& i) {
    // The caller must pass `i` below the text's size. The lead byte's high bits tell how many
    // bytes follow: E2 80 94 has two more, and the value grows from 0x2 to 0x80 to 0x2014, a dash.
    const auto c = static_cast<unsigned char>(text[i++]);
    if (c < 0x80) {
        return c;
    }
    int extra = 0;
    int cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return kFallback;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is left unread, so a character cut short costs one fallback and the
        // next is still decoded: C3 41 reads as '?' and 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return kFallback;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return cp;
}

// Calls `f` once more than there are newlines: "a\n" gives "a" and an empty line, and empty text
// gives one empty line.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        f(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return;
        }
        start = end + 1;
    }
}

}  // namespace

// The font's bytes and its vertical metrics in unscaled font units. Info points into Bytes, which
// must therefore be neither changed nor freed while Info is in use.
struct Font::Face {
    std::vector<unsigned char> Bytes;
    stbtt_fontinfo Info{};
    int Ascent = 0;
    int Descent = 0;
    int LineGap = 0;
};

struct Font::Atlas {
    int BakedSize = 0;
    int Side = 0;
    std::shared_ptr<Engine::Texture> Texture;
    /// The shown frame text was last drawn from this sheet in; 0 before the first.
    std::uint64_t LastDrawn = 0;
    /// The sheet's pixels until it goes up.
    std::vector<std::uint8_t> Rgba;
    std::vector<stbtt_packedchar> Chars[std::size(kRanges)];

    // 0x2014 misses the first range and is entry 4 of the second. A character outside both is
    // looked up again as the fallback; returning null for the fallback itself ends the recursion.
    const stbtt_packedchar* Find(int codepoint) const {
        for (std::size_t r = 0; r < std::size(kRanges); ++r) {
            const int index = codepoint - kRanges[r].First;
            if (index >= 0 && index < kRanges[r].Count) {
                return &Chars[r][static_cast<std::size_t>(index)];
            }
        }
        return codepoint == kFallback ? nullptr : Find(kFallback);
    }
};

// A packed size in plain memory, with no texture, so the worker can make it. Full means some
// glyphs did not fit.
struct Font::Bake {
    int BakedSize = 0;
    int Side = 0;
    bool Full = false;
    std::vector<std::uint8_t> Rgba;
    std::vector<stbtt_packedchar> Chars[std::size(kRanges)];
};

// State shared with the worker. Mutex guards Listed, Finished, Pending and Done, and the worker
// signals Changed after altering them. A finished bake moves from Pending to Done under one lock,
// so a waiter finds it.
struct Font::Preparation {
    std::thread Worker;
    std::mutex Mutex;
    std::condition_variable Changed;
    std::atomic<bool> Stop = false;
    bool Listed = false;
    bool Finished = false;
    std::set<int> Pending;
    std::vector<Bake> Done;  ///< in the order packed: the first scenes' sizes first
};

Font::Font() = default;

Font::~Font() {
    // The worker uses this font's face and Preparation, so it must end before they are freed. Stop
    // is checked only between bakes, so one under way is finished first.
    if (_preparation != nullptr && _preparation->Worker.joinable()) {
        _preparation->Stop = true;
        _preparation->Worker.join();
    }
}

Result<std::shared_ptr<Font>> Font::Load(const std::string& path, TextureFactory factory) {
    Result<AssetStream> file = AssetStream::OpenFile(path);
    if (!file.Ok()) {
        return Failure{"Could not open font: " + file.Error()};
    }
    return Read(file.Value(), std::move(factory));
}

Result<std::shared_ptr<Font>> Font::Read(AssetStream& file, TextureFactory factory) {
    const std::string& path = file.Name();
    // In one read: a character at a time takes milliseconds for a font file.
    Result<std::string> bytes = file.ReadAll();
    if (!bytes.Ok()) {
        return Failure{"Could not read font: " + bytes.Error()};
    }
    std::shared_ptr<Font> font(new Font());
    font->_face = std::make_unique<Face>();
    font->_factory = std::move(factory);
    Face& face = *font->_face;
    face.Bytes.assign(bytes.Value().begin(), bytes.Value().end());
    if (face.Bytes.empty()) {
        return Failure{"Font '" + path + "' is empty"};
    }
    const int offset = stbtt_GetFontOffsetForIndex(face.Bytes.data(), 0);
    if (offset < 0 || stbtt_InitFont(&face.Info, face.Bytes.data(), offset) == 0) {
        return Failure{"Font '" + path + "' is not a TrueType file stb_truetype can read"};
    }
    stbtt_GetFontVMetrics(&face.Info, &face.Ascent, &face.Descent, &face.LineGap);
    return font;
}

float Font::GetLineHeight(float sizePixels) const {
    // The scale makes ascent less descent fill sizePixels; descent is usually negative. Ascent
    // 1500, descent -500 and gap 200 at 20 px give a scale of 0.01 and a line height of 22.
    const float scale = stbtt_ScaleForPixelHeight(&_face->Info, sizePixels);
    return scale * static_cast<float>(_face->Ascent - _face->Descent + _face->LineGap);
}

float Font::GetAscent(float sizePixels) const {
    return stbtt_ScaleForPixelHeight(&_face->Info, sizePixels) * static_cast<float>(_face->Ascent);
}

namespace {

// Nearby sizes share a sheet, and scaling the quads makes up the difference: 14.4 uses the 14 px
// sheet, and 200 is held to 160 and drawn 1.25 times larger.
int BakedSizeFor(float sizePixels) {
    return std::clamp(static_cast<int>(std::lround(sizePixels)), 6, 160);
}

}  // namespace

Font::Bake Font::BakeAtlas(const std::vector<unsigned char>& fontBytes, int baked) {
    Bake bake;
    bake.BakedSize = baked;
    // The smallest square sheet the glyphs fit on: glyph area grows with the square of the size,
    // and every texel of a sheet too big is converted, uploaded and kept for nothing. A sheet
    // found too small is packed again at twice the side.
    int glyphs = 0;
    for (const GlyphRange& range : kRanges) {
        glyphs += range.Count;
    }
    // The ranges hold 247 glyphs, whose square root is about 15.7. At 20 px the estimate is about
    // 195, so packing starts at 256; at 160 px it starts at 2048.
    const float estimate =
        std::sqrt(static_cast<float>(glyphs)) * 0.62f * static_cast<float>(baked);
    int side = 64;
    while (side < estimate && side < kLargestSheet) {
        side *= 2;
    }
    std::vector<unsigned char> coverage;
    while (true) {
        coverage.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context pack;
        stbtt_PackBegin(&pack, coverage.data(), side, side, 0, 1, nullptr);
        bool full = false;
        for (std::size_t r = 0; r < std::size(kRanges); ++r) {
            bake.Chars[r].assign(static_cast<std::size_t>(kRanges[r].Count), stbtt_packedchar{});
            // The call comes before `full` in the condition so that a later range is still packed
            // after an earlier one ran out of room.
            full = stbtt_PackFontRange(&pack, fontBytes.data(), 0, static_cast<float>(baked),
                                       kRanges[r].First, kRanges[r].Count,
                                       bake.Chars[r].data()) == 0 ||
                   full;
        }
        stbtt_PackEnd(&pack);
        if (!full) {
            break;
        }
        if (side >= kLargestSheet) {
            bake.Full = true;
            break;
        }
        side *= 2;
    }

    // Coverage becomes alpha over white; rows flip because textures start at the bottom.
    bake.Side = side;
    bake.Rgba.resize(coverage.size() * 4);
    for (int y = 0; y < side; ++y) {
        // Row 0 of the result is the last packed row, so LayOut() takes its v coordinates as one
        // minus the packed y.
        const unsigned char* src = coverage.data() + static_cast<std::size_t>(side - 1 - y) * side;
        std::uint8_t* dst = bake.Rgba.data() + static_cast<std::size_t>(y) * side * 4;
        for (int x = 0; x < side; ++x) {
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x];
        }
    }
    return bake;
}

// Starts the worker, once per font: a later call or an empty function does nothing. `sizes` runs
// on the worker's thread, so it must not read state that the caller goes on changing.
void Font::PrepareAtlases(std::function<std::vector<float>()> sizes) {
    if (_preparation != nullptr || !sizes) {
        return;
    }
    _preparation = std::make_unique<Preparation>();
    Preparation& preparation = *_preparation;
    preparation.Worker = std::thread([this, &preparation, sizes = std::move(sizes)] {
        std::vector<float> wanted;
        // An exception leaving the thread's function would end the program. Here the list stays
        // empty and sizes are baked when first needed.
        try {
            wanted = sizes();
        } catch (const std::exception& error) {
            spdlog::warn("font atlases are made on first use: {}", error.what());
        }
        std::vector<int> baked;
        for (const float size : wanted) {
            const int b = BakedSizeFor(size);
            if (std::find(baked.begin(), baked.end(), b) == baked.end()) {
                baked.push_back(b);
            }
        }
        {
            const std::lock_guard<std::mutex> lock(preparation.Mutex);
            preparation.Pending.insert(baked.begin(), baked.end());
            preparation.Listed = true;
        }
        preparation.Changed.notify_all();
        for (const int size : baked) {
            if (preparation.Stop) {
                break;
            }
            {
                const std::lock_guard<std::mutex> lock(preparation.Mutex);
                if (!preparation.Pending.contains(size)) {
                    continue;  // baked on first use meanwhile
                }
            }
            Bake bake = BakeAtlas(_face->Bytes, size);
            {
                const std::lock_guard<std::mutex> lock(preparation.Mutex);
                preparation.Pending.erase(size);
                preparation.Done.push_back(std::move(bake));
            }
            preparation.Changed.notify_all();
        }
        {
            const std::lock_guard<std::mutex> lock(preparation.Mutex);
            preparation.Pending.clear();
            // Set however the loop ended, as TakePrepared() could otherwise wait forever for a
            // size that is not going to be baked.
            preparation.Finished = true;
        }
        preparation.Changed.notify_all();
    });
}

// Hands over the worker's bake of this size, or nothing when there is no worker, the size was not
// listed or its bake is already gone. It may block until the size is packed.
std::optional<Font::Bake> Font::TakePrepared(int baked) const {
    if (_preparation == nullptr) {
        return std::nullopt;
    }
    Preparation& preparation = *_preparation;
    std::unique_lock<std::mutex> lock(preparation.Mutex);
    // A size on the worker's list is waited for (it is usually under way already); the list
    // itself comes first, as the worker reads it from the scenes.
    preparation.Changed.wait(lock, [&] {
        return preparation.Finished || (preparation.Listed && !preparation.Pending.contains(baked));
    });
    const auto found = std::find_if(preparation.Done.begin(), preparation.Done.end(),
                                    [baked](const Bake& bake) { return bake.BakedSize == baked; });
    if (found == preparation.Done.end()) {
        return std::nullopt;
    }
    Bake bake = std::move(*found);
    preparation.Done.erase(found);
    return bake;
}

// The sheet may still lack a texture, so measuring text needs no factory. The reference holds
// until DropSheetsNotDrawnLately() removes the sheet.
const Font::Atlas& Font::GetAtlas(float sizePixels) const {
    const int baked = BakedSizeFor(sizePixels);
    auto found = _atlases.find(baked);
    if (found != _atlases.end()) {
        return *found->second;
    }
    std::optional<Bake> prepared = TakePrepared(baked);
    return MakeAtlas(prepared ? std::move(*prepared) : BakeAtlas(_face->Bytes, baked));
}

// Makes textures from up to `count` finished bakes, oldest first, without waiting for more. Bakes
// leave the shared list under the lock and are uploaded outside it. One whose size already has a
// sheet is discarded but still counted.
int Font::MakePreparedAtlases(int count) {
    if (_preparation == nullptr) {
        return 0;
    }
    std::vector<Bake> ready;
    {
        const std::lock_guard<std::mutex> lock(_preparation->Mutex);
        auto& done = _preparation->Done;
        const auto taken = done.begin() + std::min<std::ptrdiff_t>(count, std::ssize(done));
        std::move(done.begin(), taken, std::back_inserter(ready));
        done.erase(done.begin(), taken);
    }
    for (Bake& bake : ready) {
        if (!_atlases.contains(bake.BakedSize)) {
            Uploaded(MakeAtlas(std::move(bake)));
        }
    }
    return static_cast<int>(ready.size());
}

// Stays true after the worker ends while bakes remain uncollected, so a caller can repeat
// MakePreparedAtlases() until this is false.
bool Font::IsPreparing() const {
    if (_preparation == nullptr) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(_preparation->Mutex);
    return !_preparation->Finished || !_preparation->Done.empty();
}

// Frees the bakes still waiting and the sheets last drawn before the previous shown frame: at
// _frame 10 a LastDrawn of 9 stays and 8 goes. A dropped size is baked again when next needed.
int Font::DropSheetsNotDrawnLately() {
    int dropped = 0;
    if (_preparation != nullptr) {
        const std::lock_guard<std::mutex> lock(_preparation->Mutex);
        dropped += static_cast<int>(_preparation->Done.size());
        _preparation->Done.clear();
    }
    // Layouts share ownership of their texture, so one left behind would keep a dropped sheet's
    // texture alive.
    std::erase_if(_layouts, [this](const auto& entry) {
        const auto atlas = _atlases.find(entry.second.BakedSize);
        return atlas == _atlases.end() || atlas->second->LastDrawn + 1 < _frame;
    });
    dropped += static_cast<int>(std::erase_if(
        _atlases, [this](const auto& entry) { return entry.second->LastDrawn + 1 < _frame; }));
    return dropped;
}

const Font::Atlas& Font::MakeAtlas(Bake bake) const {
    const int baked = bake.BakedSize;
    if (bake.Full) {
        spdlog::warn("Font atlas at {} px is full; some characters will be missing", baked);
    }
    auto atlas = std::make_unique<Atlas>();
    atlas->BakedSize = baked;
    for (std::size_t r = 0; r < std::size(kRanges); ++r) {
        atlas->Chars[r] = std::move(bake.Chars[r]);
    }
    atlas->Side = bake.Side;
    atlas->Rgba = std::move(bake.Rgba);
    return *_atlases.emplace(baked, std::move(atlas)).first->second;
}

// Makes the texture once; `packed` must be in _atlases, where the writable sheet is found. The
// pixels are released even when the factory returns null, so that attempt is not repeated and the
// texture stays null.
const std::shared_ptr<Texture>& Font::Uploaded(const Atlas& packed) {
    Atlas& atlas = *_atlases.at(packed.BakedSize);
    if (!atlas.Texture && !atlas.Rgba.empty() && _factory) {
        atlas.Texture = _factory(atlas.Side, atlas.Side);
        if (atlas.Texture) {
            atlas.Texture->SetPixelsRgba8(atlas.Rgba);
            atlas.Texture->SetWrap(TextureWrap::Clamp);
            atlas.Texture->Apply();
        }
        atlas.Rgba = {};
    }
    return atlas.Texture;
}

float Font::LineWidth(const Atlas& atlas, std::string_view line, float scale) const {
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size();) {
        if (const stbtt_packedchar* c = atlas.Find(NextCodepoint(line, i))) {
            width += c->xadvance * scale;
        }
    }
    return width;
}

glm::vec2 Font::MeasureText(std::string_view text, float sizePixels, float lineSpacing) const {
    if (text.empty()) {
        return glm::vec2(0.0f);
    }
    const Atlas& atlas = GetAtlas(sizePixels);
    const float scale = sizePixels / static_cast<float>(atlas.BakedSize);
    float width = 0.0f;
    int lines = 0;
    ForEachLine(text, [&](std::string_view line) {
        width = std::max(width, LineWidth(atlas, line, scale));
        ++lines;
    });
    // Spacing stretches only the steps between lines: three lines of 20 px at 1.5 measure 2 x 30 +
    // 20 = 80.
    const float lineHeight = GetLineHeight(sizePixels) * lineSpacing;
    return {width, lineHeight * static_cast<float>(lines - 1) + GetLineHeight(sizePixels)};
}

std::shared_ptr<Texture> Font::LayoutText(std::string_view text, const glm::vec2& anchor,
                                          const TextStyle& style, std::vector<GlyphQuad>& quads) {
    // The fixed-length bytes of position, size, spacing and alignment precede the text, so
    // different requests cannot share a key. Text that moves is laid out anew.
    std::string key(reinterpret_cast<const char*>(&anchor), sizeof anchor);
    key.append(reinterpret_cast<const char*>(&style.SizePixels), sizeof style.SizePixels);
    key.append(reinterpret_cast<const char*>(&style.LineSpacing), sizeof style.LineSpacing);
    key.push_back(static_cast<char>(style.Align));
    key.append(text);
    if (const auto found = _layouts.find(key); found != _layouts.end()) {
        // A cached text still counts as drawing from its sheet; without this the sheet would be
        // dropped while in use.
        if (const auto atlas = _atlases.find(found->second.BakedSize); atlas != _atlases.end()) {
            atlas->second->LastDrawn = _frame;
        }
        quads.insert(quads.end(), found->second.Quads.begin(), found->second.Quads.end());
        return found->second.AtlasTexture;
    }
    // Texts that change every frame (a countdown) must not pile up.
    if (_layouts.size() >= 256) {
        _layouts.clear();
    }
    Layout& layout = _layouts[key];
    layout.AtlasTexture = LayOut(text, anchor, style, layout.Quads);
    layout.BakedSize = BakedSizeFor(style.SizePixels);
    quads.insert(quads.end(), layout.Quads.begin(), layout.Quads.end());
    return layout.AtlasTexture;
}

std::shared_ptr<Texture> Font::LayOut(std::string_view text, const glm::vec2& anchor,
                                      const TextStyle& style, std::vector<GlyphQuad>& quads) {
    const Atlas& atlas = GetAtlas(style.SizePixels);
    _atlases.at(atlas.BakedSize)->LastDrawn = _frame;
    const std::shared_ptr<Texture>& sheet = Uploaded(atlas);
    const float scale = style.SizePixels / static_cast<float>(atlas.BakedSize);
    const float lineHeight = GetLineHeight(style.SizePixels) * style.LineSpacing;
    const float side = sheet ? static_cast<float>(sheet->GetWidth()) : 1.0f;
    // anchor.y is the top of the first line and y grows upwards: top 100 and ascent 15 put the
    // baseline at 85, with further lines below it.
    float baseline = std::round(anchor.y - GetAscent(style.SizePixels));
    ForEachLine(text, [&](std::string_view line) {
        const float width = LineWidth(atlas, line, scale);
        float pen = anchor.x;
        if (style.Align == TextAlign::Centre) {
            pen -= 0.5f * width;
        } else if (style.Align == TextAlign::Right) {
            pen -= width;
        }
        pen = std::round(pen);  // whole pixels keep the baked glyphs sharp
        for (std::size_t i = 0; i < line.size();) {
            const stbtt_packedchar* c = atlas.Find(NextCodepoint(line, i));
            if (c == nullptr) {
                continue;
            }
            // A space has an empty box: it adds no quad but still moves the pen.
            if (c->x1 > c->x0) {
                GlyphQuad q;
                // Packed offsets run downwards from the baseline, so they are subtracted: at
                // baseline 85 and scale 1, yoff -10 and yoff2 2 span 83 to 95.
                q.Min = {pen + c->xoff * scale, baseline - c->yoff2 * scale};
                q.Max = {pen + c->xoff2 * scale, baseline - c->yoff * scale};
                q.UvMin = {c->x0 / side, 1.0f - c->y1 / side};
                q.UvMax = {c->x1 / side, 1.0f - c->y0 / side};
                quads.push_back(q);
            }
            pen += c->xadvance * scale;
        }
        baseline -= std::round(lineHeight);
    });
    return sheet;
}

}  // namespace Engine
