// Packs the pack's pictures into atlas pages and writes the table the engine's texture cache
// reads (PicturePages.txt). Each group of groups.txt gets as few power-of-two pages as hold its
// pictures; every picture sits in a cell with a margin of kMargin pixels on each side, its edge
// pixels stretched into the margin and the colour of its visible pixels spread into its
// transparent ones, so linear filtering and the first mipmap levels never mix in a neighbour
// or a dark fringe. Pictures too large for a page stay single files; pictures of one flat
// colour are written to the table as that colour (no pixels at all). The pictures that stay
// files of their own (those large ones and the skeletons' pages) get the colour of their
// visible pixels spread one pixel into their transparent ones, in place, so the engine loads
// every picture as it is stored.
//
// A picture's home is the first group that names it; a group may also take copies of pictures
// at home elsewhere ("+common": every picture of the group common; "+V5Start.png": one picture),
// so a scene that draws shared buttons over its own pictures draws them all from one page. The
// table lists a picture once per page that holds it, its home page first. Every page also holds
// a small white block (its "white" line), which plain-colour quads and flat pictures sample,
// so they join the page's draw call too.
//
// The pictures are read from PICTUREDIR (where the picture and particle steps render them);
// the pages, the table and the pictures that stay files of their own are written to ASSETDIR,
// so no picture ships twice: one on a page or flat is no file of the pack. Single pictures an
// older pack left in ASSETDIR go; skeleton pages (named by the ".atlas" files there) stay.
//
// A picture that stays a file of its own is cut into the parts that show (its "parts" line):
// a grid of tiles, less those a filter finds wholly transparent and those hidden under opaque
// pixels of the pictures a "stack" line of GROUPSFILE says are always drawn over it at the same
// place and size; tiles a filter finds wholly opaque are marked so, and drawn without blending.
// The picture's pixels stay as they are, so what shows is the same.
//
// Usage: pack ASSETDIR GROUPSFILE PICTUREDIR. Deterministic: the same pictures give the same bytes.
#include <fnmatch.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <dirent.h>
#include <zlib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

namespace {

constexpr int kMargin = 4;  // pixels of stretched edge around every picture
constexpr int kAlign = 8;   // cells start on multiples of this (mipmap levels 0..3 stay apart)
constexpr int kLargestPage = 2048;
constexpr int kSmallestPage = 64;
const char* const kTable = "PicturePages.txt";
const char* const kPagePrefix = "Page_";
constexpr int kWhiteSize = 8;  // the white block's side, margin included
constexpr int kTile = 16;      // single pictures are cut into parts on a grid of this many pixels
// Pixels around a tile that linear filtering may read for it when the picture is drawn larger
// than its size (the backgrounds are shown 1.3 times): a tile is left out, or drawn without
// blending, only when these agree too.
constexpr int kFilterReach = 2;

struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // RGBA, row 0 at the top
    std::string home;             // the group it is at home in
};

// One picture's place on one page (a picture with copies has several).
struct Cell {
    Picture* picture = nullptr;  // null for the page's white block
    int x = 0, y = 0;            // the picture's top-left in its page, once placed
};

struct Group {
    std::string name;
    std::vector<std::string> patterns;
    std::vector<std::string> copies;  // "+" words: groups or picture patterns copied in
    bool mipmap = false;
    std::vector<Picture*> pictures;  // at home here, then the copies
};

struct Page {
    std::string file;
    int width = 0, height = 0;
    bool mipmap = false;
};

int roundUp(int v, int to) { return (v + to - 1) / to * to; }
int cellWidth(const Picture& p) { return roundUp(p.width + 2 * kMargin, kAlign); }
int cellHeight(const Picture& p) { return roundUp(p.height + 2 * kMargin, kAlign); }
int cellWidth(const Cell& c) { return c.picture ? cellWidth(*c.picture) : kWhiteSize; }
int cellHeight(const Cell& c) { return c.picture ? cellHeight(*c.picture) : kWhiteSize; }

// A background of a quarter of the largest page or more stays a file of its own: a scene
// shows one or two of them, and pages that held them would be mostly background.
bool staysAlone(const Picture& p) {
    const long area = static_cast<long>(cellWidth(p)) * cellHeight(p);
    return cellWidth(p) > kLargestPage || cellHeight(p) > kLargestPage ||
           area * 4 > static_cast<long>(kLargestPage) * kLargestPage / 2;
}

bool isFlat(const Picture& p) {
    const uint32_t* px = reinterpret_cast<const uint32_t*>(p.pixels.data());
    const size_t n = static_cast<size_t>(p.width) * static_cast<size_t>(p.height);
    for (size_t i = 1; i < n; ++i) {
        if (px[i] != px[0]) return false;
    }
    return true;
}

// The picture in a cell of its own: edge pixels stretched into the margin, then the colour of
// visible pixels spread into transparent ones, ring after ring, so every transparent pixel a
// filter can reach carries the colour next to it instead of black.
std::vector<uint8_t> makeCell(const Picture& p, int cw, int ch) {
    std::vector<uint8_t> cell(static_cast<size_t>(cw) * static_cast<size_t>(ch) * 4u, 0);
    for (int y = 0; y < ch; ++y) {
        const int sy = std::clamp(y - kMargin, 0, p.height - 1);
        for (int x = 0; x < cw; ++x) {
            const int sx = std::clamp(x - kMargin, 0, p.width - 1);
            std::memcpy(&cell[(static_cast<size_t>(y) * cw + x) * 4u],
                        &p.pixels[(static_cast<size_t>(sy) * p.width + sx) * 4u], 4);
        }
    }
    std::vector<uint8_t> known(static_cast<size_t>(cw) * static_cast<size_t>(ch));
    for (size_t i = 0; i < known.size(); ++i) known[i] = cell[i * 4u + 3] != 0;
    for (int pass = 0; pass < 4 * kAlign; ++pass) {
        std::vector<uint8_t> next = known;
        bool changed = false;
        for (int y = 0; y < ch; ++y) {
            for (int x = 0; x < cw; ++x) {
                const size_t i = static_cast<size_t>(y) * cw + x;
                if (known[i]) continue;
                unsigned r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= cw || ny >= ch) continue;
                        const size_t j = static_cast<size_t>(ny) * cw + nx;
                        if (!known[j]) continue;
                        r += cell[j * 4u];
                        g += cell[j * 4u + 1];
                        b += cell[j * 4u + 2];
                        ++n;
                    }
                }
                if (n == 0) continue;
                cell[i * 4u] = static_cast<uint8_t>(r / n);
                cell[i * 4u + 1] = static_cast<uint8_t>(g / n);
                cell[i * 4u + 2] = static_cast<uint8_t>(b / n);
                next[i] = 1;
                changed = true;
            }
        }
        // Colours spread from this pass's results only next pass, so the order of the loop
        // does not matter.
        known.swap(next);
        if (!changed) break;
    }
    return cell;
}

// Each fully transparent pixel next to a visible one takes the mean colour of its visible
// neighbours (still invisible); the rest stay as they are. `bled` marks the pixels it set.
void bleedOneRing(Picture& p, std::vector<bool>& bled) {
    const std::vector<uint8_t> source = p.pixels;
    bled.assign(static_cast<size_t>(p.width) * p.height, false);
    auto at = [&](int x, int y) { return &source[(static_cast<size_t>(y) * p.width + x) * 4u]; };
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (at(x, y)[3] != 0) continue;
            unsigned r = 0, g = 0, b = 0, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
                    const uint8_t* q = at(nx, ny);
                    if (q[3] == 0) continue;
                    r += q[0];
                    g += q[1];
                    b += q[2];
                    ++n;
                }
            }
            if (n == 0) continue;
            uint8_t* out = &p.pixels[(static_cast<size_t>(y) * p.width + x) * 4u];
            out[0] = static_cast<uint8_t>(r / n);
            out[1] = static_cast<uint8_t>(g / n);
            out[2] = static_cast<uint8_t>(b / n);
            bled[static_cast<size_t>(y) * p.width + x] = true;
        }
    }
}

void appendChunk(std::vector<uint8_t>& png, const char* type, const uint8_t* data, size_t length) {
    const uint8_t sizeBytes[4] = {uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length)};
    png.insert(png.end(), sizeBytes, sizeBytes + 4);
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    if (length > 0) png.insert(png.end(), data, data + length);
    const uLong crc = crc32(0, &png[start], static_cast<uInt>(length + 4));
    const uint8_t crcBytes[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
    png.insert(png.end(), crcBytes, crcBytes + 4);
}

uint8_t paethPredictor(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Each row of RGBA pixels with the filter that leaves the smallest sum of magnitudes (the
// usual heuristic); palette rows go unfiltered, which suits indices best.
std::vector<uint8_t> filteredRows(const std::vector<uint8_t>& rows, int height, size_t rowBytes, size_t step) {
    std::vector<uint8_t> out(static_cast<size_t>(height) * (rowBytes + 1));
    std::vector<uint8_t> zero(rowBytes, 0), candidate(rowBytes);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = &rows[y * rowBytes];
        const uint8_t* up = y > 0 ? &rows[(y - 1) * rowBytes] : zero.data();
        uint8_t* dest = &out[y * (rowBytes + 1)];
        long best = -1;
        for (int type = 0; type < (step == 1 ? 1 : 5); ++type) {
            long cost = 0;
            for (size_t i = 0; i < rowBytes; ++i) {
                const int a = i >= step ? row[i - step] : 0, b = up[i], c = i >= step ? up[i - step] : 0;
                const int predicted = type == 0   ? 0
                                      : type == 1 ? a
                                      : type == 2 ? b
                                      : type == 3 ? (a + b) / 2
                                                  : paethPredictor(a, b, c);
                candidate[i] = static_cast<uint8_t>(row[i] - predicted);
                cost += std::abs(static_cast<int8_t>(candidate[i]));
            }
            if (best < 0 || cost < best) {
                best = cost;
                dest[0] = static_cast<uint8_t>(type);
                std::memcpy(dest + 1, candidate.data(), rowBytes);
            }
        }
    }
    return out;
}

// Writes `p` as a palette PNG when it has at most 256 colours (the pictures came quantised to
// a palette, and bleeding adds only a few invisible ones), else as RGBA. False when it cannot.
// A bled picture whose new invisible colours would take its palette past 256 entries keeps
// the room it has: the bled colours used most stay, every other bled pixel takes the nearest
// of them (it is invisible; only its pull on a filtered edge changes, a little). `bled` marks
// the pixels the bleeding set, so a picture bled before comes out the same again.
void fitBledColoursInPalette(Picture& p, const std::vector<bool>& bled) {
    auto key = [](const uint8_t* c) {
        return (uint32_t(c[3]) << 24) | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | c[2];
    };
    const size_t n = static_cast<size_t>(p.width) * p.height;
    std::map<uint32_t, size_t> kept, added;
    for (size_t i = 0; i < n; ++i) ++(bled[i] ? added : kept)[key(&p.pixels[i * 4u])];
    for (const auto& entry : kept) added.erase(entry.first);
    if (kept.size() + added.size() <= 256 || kept.size() >= 256) return;  // fits, or cannot
    std::vector<std::pair<size_t, uint32_t>> byUse;
    for (const auto& [colour, uses] : added) byUse.emplace_back(uses, colour);
    std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    byUse.resize(256 - kept.size());
    for (size_t i = 0; i < n; ++i) {
        uint8_t* c = &p.pixels[i * 4u];
        if (!bled[i] || kept.count(key(c))) continue;
        uint32_t nearest = byUse.front().second;
        long best = -1;
        for (const auto& [uses, colour] : byUse) {
            const long dr = long(colour >> 16 & 255) - c[0], dg = long(colour >> 8 & 255) - c[1],
                       db = long(colour & 255) - c[2];
            const long d = dr * dr + dg * dg + db * db;
            if (best < 0 || d < best) {
                best = d;
                nearest = colour;
            }
        }
        c[0] = uint8_t(nearest >> 16);
        c[1] = uint8_t(nearest >> 8);
        c[2] = uint8_t(nearest);
    }
}

bool writePicture(const std::string& path, const Picture& p) {
    auto key = [](const uint8_t* c) {
        return (uint32_t(c[3]) << 24) | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | c[2];
    };
    std::map<uint32_t, unsigned> index;  // ARGB to palette entry: transparent colours first
    const size_t n = static_cast<size_t>(p.width) * p.height;
    for (size_t i = 0; i < n && index.size() <= 256; ++i) index.emplace(key(&p.pixels[i * 4u]), 0);
    const bool paletted = index.size() <= 256;
    std::vector<uint8_t> palette, alpha;
    int depth = 8;
    size_t rowBytes = static_cast<size_t>(p.width) * 4;
    std::vector<uint8_t> rows;
    if (paletted) {
        for (auto& [argb, entry] : index) {
            entry = static_cast<unsigned>(alpha.size());
            const uint8_t rgb[3] = {uint8_t(argb >> 16), uint8_t(argb >> 8), uint8_t(argb)};
            palette.insert(palette.end(), rgb, rgb + 3);
            alpha.push_back(uint8_t(argb >> 24));
        }
        while (!alpha.empty() && alpha.back() == 255) alpha.pop_back();
        depth = index.size() <= 2 ? 1 : index.size() <= 4 ? 2 : index.size() <= 16 ? 4 : 8;
        rowBytes = (static_cast<size_t>(p.width) * depth + 7) / 8;
        rows.assign(p.height * rowBytes, 0);
        const int perByte = 8 / depth;
        for (int y = 0; y < p.height; ++y) {
            for (int x = 0; x < p.width; ++x) {
                const unsigned e = index[key(&p.pixels[(static_cast<size_t>(y) * p.width + x) * 4u])];
                rows[y * rowBytes + x / perByte] |= static_cast<uint8_t>(e << (8 - depth * (x % perByte + 1)));
            }
        }
    } else {
        rows = p.pixels;
    }
    const std::vector<uint8_t> raw = filteredRows(rows, p.height, rowBytes, paletted ? 1 : 4);
    uLongf zlibSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> zlib(zlibSize);
    if (compress2(zlib.data(), &zlibSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK) return false;
    std::vector<uint8_t> png = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    // clang-format off
    const uint8_t header[13] = {uint8_t(p.width >> 24), uint8_t(p.width >> 16), uint8_t(p.width >> 8), uint8_t(p.width),
                                uint8_t(p.height >> 24), uint8_t(p.height >> 16), uint8_t(p.height >> 8), uint8_t(p.height),
                                uint8_t(depth), uint8_t(paletted ? 3 : 6), 0, 0, 0};
    // clang-format on
    appendChunk(png, "IHDR", header, sizeof header);
    if (paletted) {
        appendChunk(png, "PLTE", palette.data(), palette.size());
        if (!alpha.empty()) appendChunk(png, "tRNS", alpha.data(), alpha.size());
    }
    appendChunk(png, "IDAT", zlib.data(), zlibSize);
    appendChunk(png, "IEND", nullptr, 0);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

// Packs the white block and `pictures` into one page of width × height; returns the cells
// that fit (all of them or, with `partial`, as many as go; the white block always goes first).
bool packInto(const std::vector<Picture*>& pictures, int width, int height, bool partial, std::vector<Cell>& placed) {
    std::vector<Cell> cells(pictures.size() + 1);
    for (size_t i = 0; i < pictures.size(); ++i) cells[i + 1].picture = pictures[i];
    std::vector<stbrp_node> nodes(static_cast<size_t>(width));
    stbrp_context context;
    stbrp_init_target(&context, width, height, nodes.data(), static_cast<int>(nodes.size()));
    std::vector<stbrp_rect> rects(cells.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        rects[i].id = static_cast<int>(i);
        rects[i].w = cellWidth(cells[i]);
        rects[i].h = cellHeight(cells[i]);
    }
    const bool all = stbrp_pack_rects(&context, rects.data(), static_cast<int>(rects.size())) == 1;
    if (!all && (!partial || !rects[0].was_packed)) return false;
    placed.clear();
    for (const stbrp_rect& r : rects) {
        if (!r.was_packed) continue;
        Cell cell = cells[static_cast<size_t>(r.id)];
        const int margin = cell.picture ? kMargin : 0;
        cell.x = r.x + margin;
        cell.y = r.y + margin;
        placed.push_back(cell);
    }
    std::sort(placed.begin(), placed.end(), [](const Cell& a, const Cell& b) {
        if (!a.picture || !b.picture) return a.picture == nullptr && b.picture != nullptr;
        return a.picture->name < b.picture->name;
    });
    return all;
}

// Page sizes from the smallest up; for equal areas the wider first (rows of a page are read
// in order, wide pages pack wide pictures better).
std::vector<std::pair<int, int>> pageSizes() {
    std::vector<std::pair<int, int>> sizes;
    for (int w = kSmallestPage; w <= kLargestPage; w *= 2) {
        for (int h = kSmallestPage; h <= kLargestPage; h *= 2) sizes.emplace_back(w, h);
    }
    std::sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        const long aa = static_cast<long>(a.first) * a.second, bb = static_cast<long>(b.first) * b.second;
        return aa != bb ? aa < bb : a.first > b.first;
    });
    return sizes;
}

bool readPicture(const std::string& path, Picture& p) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return false;
    p.width = w;
    p.height = h;
    p.pixels.assign(data, data + static_cast<size_t>(w) * h * 4u);
    stbi_image_free(data);
    return true;
}

bool endsWith(const std::string& name, const char* suffix) {
    const size_t n = std::strlen(suffix);
    return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
}

// The names of the files in `dir`, sorted (so the output does not depend on the directory's order).
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) names.emplace_back(e->d_name);
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in && out;
}

std::vector<std::string> listPictures(const std::string& dir) {
    std::vector<std::string> names;
    for (const std::string& name : filesIn(dir)) {
        if (endsWith(name, ".png") && name.rfind(kPagePrefix, 0) != 0) names.push_back(name);
    }
    return names;
}

// Pages of skeleton atlases (the first line of a ".atlas" file names its page) are atlases
// already: their regions are addressed by the skeleton, so they stay as they are.
std::vector<std::string> skeletonPages(const std::string& dir) {
    std::vector<std::string> pages;
    for (const std::string& name : filesIn(dir)) {
        if (!endsWith(name, ".atlas")) continue;
        std::ifstream in(dir + "/" + name);
        std::string line;
        while (std::getline(in, line)) {
            // A page's name is a line of its own ending in ".png"; regions and fields are not.
            if (line.find(':') == std::string::npos && endsWith(line, ".png")) pages.push_back(line);
        }
    }
    return pages;
}

// Counts of a mask over rectangles in constant time (a summed-area table).
class MaskSums {
public:
    MaskSums(const std::vector<uint8_t>& mask, int w, int h) : w_(w), sums_(static_cast<size_t>(w + 1) * (h + 1), 0) {
        for (int y = 0; y < h; ++y) {
            long row = 0;
            for (int x = 0; x < w; ++x) {
                row += mask[static_cast<size_t>(y) * w + x] ? 1 : 0;
                at(x + 1, y + 1) = at(x + 1, y) + row;
            }
        }
    }
    /// True when the mask is set over the whole of [x0, x1) × [y0, y1).
    bool all(int x0, int y0, int x1, int y1) const {
        const long n = at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0);
        return n == static_cast<long>(x1 - x0) * (y1 - y0);
    }

private:
    long& at(int x, int y) { return sums_[static_cast<size_t>(y) * (w_ + 1) + x]; }
    long at(int x, int y) const { return sums_[static_cast<size_t>(y) * (w_ + 1) + x]; }
    int w_;
    std::vector<long> sums_;
};

// Where `p` is opaque with every pixel within `reach` of it: a filter reading there, from `p`
// alone, finds it opaque.
std::vector<uint8_t> solidCore(const Picture& p, int reach) {
    const int w = p.width, h = p.height;
    std::vector<uint8_t> opaque(static_cast<size_t>(w) * h);
    for (size_t i = 0; i < opaque.size(); ++i) opaque[i] = p.pixels[i * 4u + 3] == 255;
    const MaskSums sums(opaque, w, h);
    std::vector<uint8_t> core(opaque.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            core[static_cast<size_t>(y) * w + x] = sums.all(std::max(0, x - reach), std::max(0, y - reach),
                                                            std::min(w, x + reach + 1), std::min(h, y + reach + 1));
        }
    }
    return core;
}

struct Part {
    int x, y, w, h;
    bool opaque;
};

// The parts of `p` that show when `above` (same size, same place) are drawn over it: its
// tiles less the transparent and the hidden ones, runs of tiles merged into rectangles.
// Returns false when nothing is gained (every tile shows and none is opaque). `blendedOnly`:
// no part is marked opaque (a picture on a page, drawn in its page's one draw call).
bool cutIntoParts(const Picture& p, const std::vector<const Picture*>& above, std::vector<Part>& parts,
                  bool blendedOnly = false) {
    const int w = p.width, h = p.height;
    std::vector<uint8_t> clear(static_cast<size_t>(w) * h), opaque(clear.size()), hidden(clear.size(), 0);
    for (size_t i = 0; i < clear.size(); ++i) {
        clear[i] = p.pixels[i * 4u + 3] == 0;
        opaque[i] = p.pixels[i * 4u + 3] == 255;
    }
    // A pixel is hidden where one picture over it is solid all round: two pictures that each
    // cover half of a filter's reach would let it show through at their seam.
    for (const Picture* cover : above) {
        const std::vector<uint8_t> core = solidCore(*cover, kFilterReach);
        for (size_t i = 0; i < hidden.size(); ++i) hidden[i] = hidden[i] || core[i];
    }
    const MaskSums clearSums(clear, w, h), opaqueSums(opaque, w, h), hiddenSums(hidden, w, h);
    const int tilesX = (w + kTile - 1) / kTile, tilesY = (h + kTile - 1) / kTile;
    // 0: left out, 1: drawn blended, 2: drawn opaque.
    std::vector<int> kind(static_cast<size_t>(tilesX) * tilesY);
    bool gained = false;
    for (int ty = 0; ty < tilesY; ++ty) {
        for (int tx = 0; tx < tilesX; ++tx) {
            const int x0 = std::max(0, tx * kTile - kFilterReach), y0 = std::max(0, ty * kTile - kFilterReach);
            const int x1 = std::min(w, (tx + 1) * kTile + kFilterReach),
                      y1 = std::min(h, (ty + 1) * kTile + kFilterReach);
            int k = 1;
            if (clearSums.all(x0, y0, x1, y1) || hiddenSums.all(x0, y0, x1, y1))
                k = 0;
            else if (!blendedOnly && opaqueSums.all(x0, y0, x1, y1))
                k = 2;
            kind[static_cast<size_t>(ty) * tilesX + tx] = k;
            gained = gained || k != 1;
        }
    }
    if (!gained) return false;
    // Runs of one kind along each row of tiles; a run the row below repeats grows down.
    parts.clear();
    std::vector<size_t> open;  // parts that end at the row above, by index
    for (int ty = 0; ty < tilesY; ++ty) {
        std::vector<size_t> next;
        for (int tx = 0; tx < tilesX;) {
            const int k = kind[static_cast<size_t>(ty) * tilesX + tx];
            int end = tx + 1;
            while (end < tilesX && kind[static_cast<size_t>(ty) * tilesX + end] == k) ++end;
            if (k != 0) {
                const int x = tx * kTile, pw = std::min(w, end * kTile) - x;
                const int y = ty * kTile, ph = std::min(h, (ty + 1) * kTile) - y;
                auto grows = std::find_if(open.begin(), open.end(), [&](size_t i) {
                    return parts[i].x == x && parts[i].w == pw && parts[i].opaque == (k == 2);
                });
                if (grows != open.end()) {
                    parts[*grows].h += ph;
                    next.push_back(*grows);
                } else {
                    parts.push_back({x, y, pw, ph, k == 2});
                    next.push_back(parts.size() - 1);
                }
            }
            tx = end;
        }
        open.swap(next);
    }
    return true;
}

// Whether drawing a picture on a page as its tiles that show (`tiles`) instead of its visible
// rectangle (or the whole picture when `rectangle` is null) saves enough pixels for the quads
// it adds: a tenth of them and a 16 × 16 square, in at most a dozen parts.
bool tilesWorthDrawing(const Picture& p, const std::vector<Part>& tiles, const Part* rectangle) {
    constexpr size_t kMostTiles = 12;
    long inTiles = 0;
    for (const Part& t : tiles) inTiles += static_cast<long>(t.w) * t.h;
    const long before =
        rectangle ? static_cast<long>(rectangle->w) * rectangle->h : static_cast<long>(p.width) * p.height;
    return tiles.size() <= kMostTiles && (before - inTiles) * 10 >= before && before - inTiles >= 16 * 16;
}

// How covers are looked for: how far a filter reads around a pixel, how many, and the least
// that is worth the engine's while. A cover cuts the quads under it into pieces around it,
// some microseconds of the game's CPU a frame for the buttons of a panel, while the pixels
// it spares are filled every frame by a phone's GPU, the tighter budget: a button's face
// (about 70 × 70) is worth it, a badge's is not.
struct CoverRule {
    int reach = kFilterReach;
    int mostCovers = 3;
    int smallestSide = 48;        // pixels
    long smallestArea = 64 * 64;  // pixels
};

// The largest rectangles of `p` where a filter reads only opaque pixels, largest first and
// apart: drawn at full opacity, the picture hides whatever was drawn under it there, so the
// engine may leave that out.
std::vector<Part> coverRectangles(const Picture& p, const CoverRule& rule = {}) {
    const int w = p.width, h = p.height;
    std::vector<uint8_t> core = solidCore(p, rule.reach);
    std::vector<Part> covers;
    while (static_cast<int>(covers.size()) < rule.mostCovers) {
        // For each row, how many solid pixels stand in each column down to it; the largest
        // rectangle under that skyline, by the usual stack of rising heights.
        std::vector<int> height(static_cast<size_t>(w) + 1, 0);
        long best = 0;
        Part cover{};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) height[x] = core[static_cast<size_t>(y) * w + x] ? height[x] + 1 : 0;
            std::vector<int> rising;
            for (int x = 0; x <= w; ++x) {
                while (!rising.empty() && height[rising.back()] >= height[x]) {
                    const int top = height[rising.back()];
                    rising.pop_back();
                    const int left = rising.empty() ? 0 : rising.back() + 1;
                    const long area = static_cast<long>(top) * (x - left);
                    if (top >= rule.smallestSide && x - left >= rule.smallestSide && area > best) {
                        best = area;
                        cover = {left, y + 1 - top, x - left, top, true};
                    }
                }
                rising.push_back(x);
            }
        }
        if (best < rule.smallestArea) break;
        covers.push_back(cover);
        for (int y = cover.y; y < cover.y + cover.h; ++y) {
            std::fill_n(core.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * w + cover.x), cover.w, 0);
        }
    }
    return covers;
}

// A region of a skeleton atlas as far as covers need it: where its picture lies on its page
// and whether it is stored turned (size is the upright picture's, as the atlas gives it).
struct SkeletonRegion {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    bool rotated = false;
    bool inSequence = false;  // a frame of a sequence (an index other than -1)
};

struct SkeletonAtlas {
    std::string file;  // the ".atlas" file's name
    std::string page;  // the page its regions are on (atlases of one page only)
    std::vector<SkeletonRegion> regions;
};

// Reads the regions of the ".atlas" files of `dir` (the older line format the skeleton step
// writes). An atlas of several pages is left out: the regions of its later pages would need
// their page told apart, and ours have one.
std::vector<SkeletonAtlas> skeletonAtlases(const std::string& dir) {
    std::vector<SkeletonAtlas> atlases;
    for (const std::string& name : filesIn(dir)) {
        if (!endsWith(name, ".atlas")) continue;
        std::ifstream in(dir + "/" + name);
        SkeletonAtlas atlas;
        atlas.file = name;
        int pages = 0;
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            const size_t colon = line.find(':');
            if (colon == std::string::npos) {
                if (endsWith(line, ".png")) {
                    atlas.page = line;
                    ++pages;
                } else {
                    atlas.regions.push_back({line});
                }
                continue;
            }
            if (atlas.regions.empty() || line[0] != ' ') continue;  // a field of the page
            SkeletonRegion& r = atlas.regions.back();
            std::string key = line.substr(0, colon);
            key.erase(0, key.find_first_not_of(' '));
            const std::string value = line.substr(colon + 1);
            if (key == "rotate") r.rotated = value.find("true") != std::string::npos;
            if (key == "xy") std::sscanf(value.c_str(), "%d , %d", &r.x, &r.y);
            if (key == "size") std::sscanf(value.c_str(), "%d , %d", &r.width, &r.height);
            if (key == "index") r.inSequence = std::atoi(value.c_str()) != -1;
        }
        if (pages == 1) atlases.push_back(std::move(atlas));
    }
    return atlases;
}

// The upright picture of a region, cut from its page, in a transparent frame of `frame`
// pixels: what lies beyond the region on the page is another region's, so a filter reading
// there counts as reading transparent pixels. False when the region lies outside the page. A
// turned region is stored with its top edge up the left side of its page rectangle, as the
// engine's atlas reader maps it.
bool regionPicture(const Picture& page, const SkeletonRegion& r, int frame, Picture& out) {
    const int packedW = r.rotated ? r.height : r.width, packedH = r.rotated ? r.width : r.height;
    if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + packedW > page.width ||
        r.y + packedH > page.height) {
        return false;
    }
    out.name = r.name;
    out.width = r.width + 2 * frame;
    out.height = r.height + 2 * frame;
    out.pixels.assign(static_cast<size_t>(out.width) * out.height * 4u, 0);
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            const int px = r.rotated ? r.x + y : r.x + x, py = r.rotated ? r.y + (r.width - 1 - x) : r.y + y;
            std::memcpy(&out.pixels[(static_cast<size_t>(y + frame) * out.width + x + frame) * 4u],
                        &page.pixels[(static_cast<size_t>(py) * page.width + px) * 4u], 4);
        }
    }
    return true;
}

// The rectangle of a picture on a page that a filter can see anything of: its visible pixels
// and kFilterReach around them. False when drawing it instead of the whole picture gains too
// little to be worth a part (a fifth of the picture, and a 64 × 64 square).
bool visibleRectangle(const Picture& p, Part& part) {
    int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (p.pixels[(static_cast<size_t>(y) * p.width + x) * 4u + 3] == 0) continue;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return false;
    x0 = std::max(0, x0 - kFilterReach);
    y0 = std::max(0, y0 - kFilterReach);
    x1 = std::min(p.width, x1 + 1 + kFilterReach);
    y1 = std::min(p.height, y1 + 1 + kFilterReach);
    const long whole = static_cast<long>(p.width) * p.height, shown = static_cast<long>(x1 - x0) * (y1 - y0);
    if ((whole - shown) * 5 < whole || whole - shown < 64 * 64) return false;
    part = {x0, y0, x1 - x0, y1 - y0, false};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: pack ASSETDIR GROUPSFILE PICTUREDIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const std::string pictureDir = argv[3];

    std::vector<Group> groups;
    std::vector<std::string> mipmapped;            // single files to mipmap
    std::vector<std::vector<std::string>> stacks;  // pictures always drawn in this order at one place
    {
        std::ifstream in(argv[2]);
        if (!in) {
            std::fprintf(stderr, "pack: cannot read %s\n", argv[2]);
            return 2;
        }
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#') continue;
            std::istringstream words(line);
            Group g;
            words >> g.name;
            if (g.name == "mipmap") {
                for (std::string w; words >> w;) mipmapped.push_back(w);
                continue;
            }
            if (g.name == "stack") {
                stacks.emplace_back();
                for (std::string w; words >> w;) stacks.back().push_back(w);
                continue;
            }
            for (std::string w; words >> w;) {
                if (w == "mipmap")
                    g.mipmap = true;
                else if (w.size() > 1 && w[0] == '+')
                    g.copies.push_back(w.substr(1));
                else
                    g.patterns.push_back(w);
            }
            groups.push_back(g);
        }
    }
    groups.push_back(Group{"misc", {"*"}, {}, false, {}});

    // Old pages and single pictures go first, so a group that shrank or a picture now on a
    // page leaves nothing behind.
    const std::vector<std::string> skeleton = skeletonPages(dir);
    auto isSkeletonPage = [&](const std::string& name) {
        return std::find(skeleton.begin(), skeleton.end(), name) != skeleton.end();
    };
    for (const std::string& n : filesIn(dir)) {
        if (endsWith(n, ".png") && !isSkeletonPage(n)) std::remove((dir + "/" + n).c_str());
    }

    std::vector<Picture> pictures;
    for (const std::string& name : listPictures(pictureDir)) {
        if (isSkeletonPage(name)) continue;
        Picture p;
        p.name = name;
        if (!readPicture(pictureDir + "/" + name, p)) {
            std::fprintf(stderr, "pack: cannot read %s: left out of the pages\n", name.c_str());
            continue;
        }
        pictures.push_back(std::move(p));
    }

    std::ostringstream table;
    table << "# Made by tools/assets/atlas from the pictures of this folder; regenerate, do not edit.\n"
          << "# page FILE WIDTH HEIGHT [mipmap] | picture NAME PAGE X Y WIDTH HEIGHT | flat NAME WIDTH HEIGHT R G B A\n"
          << "# | mipmap FILE (a single picture drawn far below its size) | alone FILE GROUP (too large for a page)\n"
          << "# | white PAGE X Y WIDTH HEIGHT (a white block of the page); a picture's later lines are its copies\n"
          << "# | parts FILE COUNT then X Y WIDTH HEIGHT OPAQUE for each (the rectangles of a single picture drawn)\n"
          << "# | cover NAME X Y WIDTH HEIGHT (where a picture drawn at full opacity hides what is under it; one a "
             "line)\n"
          << "# | regioncover ATLAS REGION X Y WIDTH HEIGHT LEVELS (the same for a skeleton region, in its upright\n"
          << "#   picture; it holds for draws that read mipmap levels 0..LEVELS of the region's page)\n";
    std::vector<std::string> flats;
    std::vector<std::string> alones;
    std::vector<const Picture*> alonePictures;
    for (Picture& p : pictures) {
        if (isFlat(p)) {
            const uint8_t* c = p.pixels.data();
            std::ostringstream line;
            line << "flat " << p.name << ' ' << p.width << ' ' << p.height << ' ' << int(c[0]) << ' ' << int(c[1])
                 << ' ' << int(c[2]) << ' ' << int(c[3]) << '\n';
            flats.push_back(line.str());
            continue;
        }
        // A large background stays alone; the table still names its group, so the group's
        // scene decodes it ahead with its pages.
        const bool alone = staysAlone(p);
        for (Group& g : groups) {
            bool taken = false;
            for (const std::string& pattern : g.patterns) {
                if (fnmatch(pattern.c_str(), p.name.c_str(), 0) == 0) taken = true;
            }
            if (taken) {
                if (alone) {
                    alones.push_back("alone " + p.name + " " + g.name + "\n");
                    alonePictures.push_back(&p);
                    if (!copyFile(pictureDir + "/" + p.name, dir + "/" + p.name)) {
                        std::fprintf(stderr, "pack: cannot write %s\n", p.name.c_str());
                        return 1;
                    }
                } else
                    g.pictures.push_back(&p);
                p.home = g.name;
                break;
            }
        }
    }

    // Copies, after every picture found its home: a group's copies are the pictures at home in
    // the groups it names, or the pictures its patterns match, never its own or a large one.
    std::vector<std::vector<Picture*>> copies(groups.size());
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        for (const std::string& word : groups[gi].copies) {
            bool isGroup = false;
            for (const Group& other : groups) {
                if (other.name != word) continue;
                isGroup = true;
                copies[gi].insert(copies[gi].end(), other.pictures.begin(), other.pictures.end());
            }
            if (isGroup) continue;
            for (const Group& other : groups) {
                for (Picture* p : other.pictures) {
                    if (fnmatch(word.c_str(), p->name.c_str(), 0) == 0) copies[gi].push_back(p);
                }
            }
        }
    }
    for (size_t gi = 0; gi < groups.size(); ++gi) {
        std::vector<Picture*>& own = groups[gi].pictures;
        for (Picture* p : copies[gi]) {
            if (std::find(own.begin(), own.end(), p) == own.end()) own.push_back(p);
        }
    }

    std::vector<Page> pages;
    std::ostringstream entries;
    std::ostringstream copyEntries;
    std::ostringstream whites;
    const auto sizes = pageSizes();
    for (Group& g : groups) {
        std::vector<Picture*> left = g.pictures;
        int index = 0;
        while (!left.empty()) {
            std::vector<Cell> placed;
            int width = kLargestPage, height = kLargestPage;
            bool all = false;
            for (auto [w, h] : sizes) {
                if (packInto(left, w, h, false, placed)) {
                    width = w;
                    height = h;
                    all = true;
                    break;
                }
            }
            if (!all) packInto(left, width, height, true, placed);
            if (std::none_of(placed.begin(), placed.end(), [](const Cell& c) { return c.picture != nullptr; })) {
                std::fprintf(stderr, "pack: group %s: a picture fits no page\n", g.name.c_str());
                return 1;
            }
            Page page{std::string(kPagePrefix) + g.name + "_" + std::to_string(index++) + ".png", width, height,
                      g.mipmap};
            std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4u, 0);
            for (const Cell& c : placed) {
                if (!c.picture) {
                    for (int y = 0; y < kWhiteSize; ++y) {
                        std::memset(&pixels[(static_cast<size_t>(c.y + y) * width + c.x) * 4u], 255,
                                    static_cast<size_t>(kWhiteSize) * 4u);
                    }
                    whites << "white " << page.file << ' ' << c.x << ' ' << c.y << ' ' << kWhiteSize << ' '
                           << kWhiteSize << '\n';
                    continue;
                }
                const Picture& p = *c.picture;
                const int cw = cellWidth(p), ch = cellHeight(p);
                const std::vector<uint8_t> cell = makeCell(p, cw, ch);
                for (int y = 0; y < ch; ++y) {
                    std::memcpy(&pixels[(static_cast<size_t>(c.y - kMargin + y) * width + (c.x - kMargin)) * 4u],
                                &cell[static_cast<size_t>(y) * cw * 4u], static_cast<size_t>(cw) * 4u);
                }
                const bool copy = p.home != g.name;
                (copy ? copyEntries : entries) << "picture " << p.name << ' ' << page.file << ' ' << c.x << ' ' << c.y
                                               << ' ' << p.width << ' ' << p.height << '\n';
            }
            stbi_write_png_compression_level = 9;
            if (!stbi_write_png((dir + "/" + page.file).c_str(), width, height, 4, pixels.data(), width * 4)) {
                std::fprintf(stderr, "pack: cannot write %s\n", page.file.c_str());
                return 1;
            }
            pages.push_back(page);
            std::vector<Picture*> rest;
            for (Picture* p : left) {
                if (std::none_of(placed.begin(), placed.end(), [p](const Cell& c) { return c.picture == p; })) {
                    rest.push_back(p);
                }
            }
            left.swap(rest);
        }
    }
    // The pictures that stay files: bled in place (rewritten only when that changes a pixel,
    // so running the tool again leaves them as they are).
    std::vector<std::string> ownFiles = skeleton;
    for (const Picture& p : pictures) {
        if (!isFlat(p) && staysAlone(p)) ownFiles.push_back(p.name);
    }
    for (const std::string& name : ownFiles) {
        Picture p;
        if (!readPicture(dir + "/" + name, p)) continue;  // a skeleton that names no page file
        const std::vector<uint8_t> before = p.pixels;
        std::vector<bool> bled;
        bleedOneRing(p, bled);
        fitBledColoursInPalette(p, bled);
        if (p.pixels != before && !writePicture(dir + "/" + name, p)) {
            std::fprintf(stderr, "pack: cannot write %s\n", name.c_str());
            return 1;
        }
    }
    for (const Page& page : pages) {
        table << "page " << page.file << ' ' << page.width << ' ' << page.height << (page.mipmap ? " mipmap" : "")
              << '\n';
    }
    table << whites.str() << entries.str() << copyEntries.str();
    for (const std::string& m : mipmapped) table << "mipmap " << m << '\n';
    for (const std::string& f : flats) table << f;
    for (const std::string& a : alones) table << a;
    // Pictures on pages with wide transparent margins are drawn as their visible rectangle
    // (not marked opaque: they stay in their page's draw call). Mipmapped pages are left
    // whole: their smaller levels spread a picture's pixels past its rectangle.
    std::vector<const Picture*> onMipmappedPages;
    for (const Group& g : groups) {
        if (g.mipmap) onMipmappedPages.insert(onMipmappedPages.end(), g.pictures.begin(), g.pictures.end());
    }
    for (const Group& g : groups) {
        for (const Picture* p : g.pictures) {
            Part part;
            if (p->home != g.name || std::count(onMipmappedPages.begin(), onMipmappedPages.end(), p) > 0) continue;
            const bool trimmed = visibleRectangle(*p, part);
            std::vector<Part> tiles;
            if (cutIntoParts(*p, {}, tiles, true) && tilesWorthDrawing(*p, tiles, trimmed ? &part : nullptr)) {
                table << "parts " << p->name << ' ' << tiles.size();
                for (const Part& t : tiles) table << ' ' << t.x << ' ' << t.y << ' ' << t.w << ' ' << t.h << " 0";
                table << '\n';
                continue;
            }
            if (!trimmed) continue;
            table << "parts " << p->name << " 1 " << part.x << ' ' << part.y << ' ' << part.w << ' ' << part.h
                  << " 0\n";
        }
    }
    // What each picture on a page hides under it (mipmapped pages left out, as above).
    for (const Group& g : groups) {
        for (const Picture* p : g.pictures) {
            if (p->home != g.name || std::count(onMipmappedPages.begin(), onMipmappedPages.end(), p) > 0) continue;
            for (const Part& cover : coverRectangles(*p)) {
                table << "cover " << p->name << ' ' << cover.x << ' ' << cover.y << ' ' << cover.w << ' ' << cover.h
                      << '\n';
            }
        }
    }
    // What each skeleton region hides under it, in its upright picture. On a mipmapped page a
    // filter reads a smaller level's texels, each the mean of a block of the page, so the cover
    // keeps away from anything not opaque by what the levels down to kRegionCoverLevels read
    // (a texel of level L is 2^L pixels wide, its block aligned to that, and a linear filter
    // reads the texels within one texel of a point); the engine uses it only for draws that
    // read no smaller level.
    constexpr int kRegionCoverLevels = 3;
    for (const SkeletonAtlas& atlas : skeletonAtlases(dir)) {
        Picture page;
        if (!readPicture(dir + "/" + atlas.page, page)) continue;
        const bool mipmap = std::find(mipmapped.begin(), mipmapped.end(), atlas.page) != mipmapped.end();
        const int levels = mipmap ? kRegionCoverLevels : 0;
        CoverRule rule;
        rule.reach = mipmap ? 2 << levels : kFilterReach;
        rule.mostCovers = 4;
        rule.smallestSide = 32;
        rule.smallestArea = 96 * 96;
        for (const SkeletonRegion& r : atlas.regions) {
            Picture picture;
            if (r.inSequence || !regionPicture(page, r, rule.reach, picture)) continue;
            for (const Part& cover : coverRectangles(picture, rule)) {
                table << "regioncover " << atlas.file << ' ' << r.name << ' ' << cover.x - rule.reach << ' '
                      << cover.y - rule.reach << ' ' << cover.w << ' ' << cover.h << ' ' << levels << '\n';
            }
        }
    }
    // The single pictures cut into the parts that show, each with the pictures stacked over it.
    for (const Picture* p : alonePictures) {
        if (std::find(mipmapped.begin(), mipmapped.end(), p->name) != mipmapped.end()) continue;
        std::vector<const Picture*> above;
        for (const std::vector<std::string>& stack : stacks) {
            auto at = std::find(stack.begin(), stack.end(), p->name);
            if (at == stack.end()) continue;
            for (auto it = std::next(at); it != stack.end(); ++it) {
                auto cover =
                    std::find_if(pictures.begin(), pictures.end(), [&](const Picture& q) { return q.name == *it; });
                if (cover == pictures.end() || cover->width != p->width || cover->height != p->height) {
                    std::fprintf(stderr, "pack: stack: %s must be a picture of the size of %s\n", it->c_str(),
                                 p->name.c_str());
                    return 1;
                }
                above.push_back(&*cover);
            }
        }
        std::vector<Part> parts;
        if (!cutIntoParts(*p, above, parts)) continue;
        table << "parts " << p->name << ' ' << parts.size();
        for (const Part& part : parts) {
            table << ' ' << part.x << ' ' << part.y << ' ' << part.w << ' ' << part.h << ' ' << (part.opaque ? 1 : 0);
        }
        table << '\n';
    }
    std::ofstream out(dir + "/" + kTable, std::ios::binary);
    out << table.str();
    if (!out) {
        std::fprintf(stderr, "pack: cannot write %s\n", kTable);
        return 1;
    }
    std::printf("atlas: %zu pages, %zu flat pictures\n", pages.size(), flats.size());
    return 0;
}
