/*
 * Turns the table's text into maps by name and answers lookups from them. parse reads line by
 * line: the first word picks the kind, the rest is checked, and a line that fails is reported and
 * skipped while reading goes on. Order matters for pages, which must be listed before the pictures
 * and white blocks on them, because those rectangles are checked against the page's size. The
 * other kinds are stored without asking whether the file or picture they name is listed. Lookups
 * that return pointers point into the table's own maps, so the table must outlive them.
 */
#include "engine/render/PictureTable.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "engine/base/Log.h"

namespace pd {
namespace {

bool inByteRange(int v) { return v >= 0 && v <= 255; }

// Bounds the list that parse allocates from a count in the text, before any part has been read.
constexpr long kMaxParts = 4096;
constexpr size_t kMostCovers = 8;  // the tool writes a few; more is a broken table
// Mipmap levels below the first: a 32768-pixel page has 15, so a larger count is a broken line.
constexpr int kMostLevels = 15;

}  // namespace

PictureTable PictureTable::parse(const std::string& text, std::vector<std::string>& problems) {
    PictureTable table;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so the number in a report matches
        // the line in the file.
        ++number;
        // getline leaves the '\r' of a CRLF ending; kept, it would make a blank line look like an
        // unknown kind.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        // Only records the problem, with the current line and number it sees by reference; the
        // caller still has to continue to skip the line.
        auto bad = [&](const char* why) {
            problems.push_back("line " + std::to_string(number) + ": " + why + " (\"" + escapeForLog(line) + "\")");
        };
        if (kind == "page") {
            Page page;
            std::string flag;
            if (!(words >> page.file >> page.width >> page.height) || page.width <= 0 || page.height <= 0) {
                bad("a page needs a file, a width and a height");
                continue;
            }
            // The flag is optional, and a word other than "mipmap" leaves the page without
            // mipmaps.
            if (words >> flag) page.mipmap = flag == "mipmap";
            if (page.mipmap) table.mipmapped_.insert(page.file);
            // A repeated page line replaces the whole page, including a white block set earlier,
            // so the white line has to follow the last page line for its file.
            table.pages_[page.file] = page;
        } else if (kind == "picture") {
            std::string name;
            Entry entry;
            if (!(words >> name >> entry.page >> entry.x >> entry.y >> entry.width >> entry.height)) {
                bad("a picture needs a name, a page and a rectangle");
                continue;
            }
            const Page* page = table.findPage(entry.page);
            if (!page) {
                bad("the picture's page is not listed before it");
                continue;
            }
            // The far edges may touch the page's border: on a page 128 wide, x = 100 with width 28
            // fits and width 29 does not.
            if (entry.x < 0 || entry.y < 0 || entry.width <= 0 || entry.height <= 0 ||
                entry.x + entry.width > page->width || entry.y + entry.height > page->height) {
                bad("the picture's rectangle is not inside its page");
                continue;
            }
            auto known = table.entries_.find(name);
            if (known == table.entries_.end()) {
                table.entries_[name] = entry;
                continue;
            }
            // A later line is a copy: it must show the same picture (its size) on another page.
            Entry& home = known->second;
            // A Copy stores only a page and a position and takes its size from the home entry,
            // hence the equal sizes. Each page may hold the picture once, so a repeat on the home
            // page or on a page that already has a copy is refused, as is a copy of a flat
            // picture.
            if (home.flat || entry.width != home.width || entry.height != home.height || entry.page == home.page ||
                std::any_of(home.copies.begin(), home.copies.end(),
                            [&](const Copy& c) { return c.page == entry.page; })) {
                bad("a second line of a picture must be a copy of its size on another page");
                continue;
            }
            home.copies.push_back(Copy{entry.page, entry.x, entry.y});
        } else if (kind == "flat") {
            std::string name;
            Entry entry;
            int r = -1, g = -1, b = -1, a = -1;
            // The colours are read as ints because >> into a uint8_t takes a single character; the
            // range check then makes the casts below exact.
            if (!(words >> name >> entry.width >> entry.height >> r >> g >> b >> a) || entry.width <= 0 ||
                entry.height <= 0 || !inByteRange(r) || !inByteRange(g) || !inByteRange(b) || !inByteRange(a)) {
                bad("a flat picture needs a name, a size and four colour bytes");
                continue;
            }
            entry.flat = true;
            entry.rgba[0] = static_cast<uint8_t>(r);
            entry.rgba[1] = static_cast<uint8_t>(g);
            entry.rgba[2] = static_cast<uint8_t>(b);
            entry.rgba[3] = static_cast<uint8_t>(a);
            // Unlike a second picture line, a flat line replaces what the name held before, copies
            // included.
            table.entries_[name] = entry;
        } else if (kind == "white") {
            std::string file;
            int x = -1, y = -1, w = 0, h = 0;
            auto page = table.pages_.end();
            // The order of the tests matters: the page is looked up only once all five words are
            // read, and page->second is touched only after the lookup has succeeded.
            if (!(words >> file >> x >> y >> w >> h) || (page = table.pages_.find(file)) == table.pages_.end() ||
                x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > page->second.width || y + h > page->second.height) {
                bad("a white block needs a listed page and a rectangle inside it");
                continue;
            }
            page->second.whiteX = x;
            page->second.whiteY = y;
            page->second.whiteWidth = w;
            page->second.whiteHeight = h;
        } else if (kind == "alone") {
            std::string file, group;
            if (!(words >> file >> group)) {
                bad("alone needs a file and its group");
                continue;
            }
            table.alone_[group].push_back(file);
        } else if (kind == "parts") {
            // parts NAME COUNT, then X Y WIDTH HEIGHT OPAQUE (0 or 1) for each.
            std::string name;
            long count = -1;
            // count is signed so that a negative number is caught here. Zero is allowed: it stores
            // an empty list, which partsOf tells apart from a picture without a parts line.
            if (!(words >> name >> count) || count < 0 || count > kMaxParts) {
                bad("parts needs a name and a count of at most 4096");
                continue;
            }
            std::vector<Part> parts(static_cast<size_t>(count));
            bool sound = true;
            for (Part& part : parts) {
                int opaque = -1;
                // Once one part fails, sound stays false and the && stops further reading, so a
                // count of 3 with only two parts given rejects the whole line.
                sound = sound && static_cast<bool>(words >> part.x >> part.y >> part.width >> part.height >> opaque) &&
                        part.x >= 0 && part.y >= 0 && part.width > 0 && part.height > 0 && (opaque == 0 || opaque == 1);
                part.opaque = opaque == 1;
            }
            std::string extra;
            // A word left over means the count was too small for the numbers given, so the line is
            // refused rather than cut short.
            if (!sound || words >> extra) {
                bad("each part needs x, y, a width and a height, and 0 or 1 for opaque");
                continue;
            }
            // A later parts line for the same name replaces the list, whereas cover lines add to
            // theirs.
            table.parts_[name] = std::move(parts);
        } else if (kind == "cover") {
            std::string name, extra;
            Cover cover;
            // The test for an extra word comes last, so it runs only after the five expected words
            // have been read and checked.
            if (!(words >> name >> cover.x >> cover.y >> cover.width >> cover.height) || cover.x < 0 || cover.y < 0 ||
                cover.width <= 0 || cover.height <= 0 || words >> extra) {
                bad("a cover needs a name, x, y, a width and a height");
                continue;
            }
            std::vector<Cover>& covers = table.covers_[name];
            if (covers.size() >= kMostCovers) {
                bad("a picture has at most 8 covers");
                continue;
            }
            covers.push_back(cover);
        } else if (kind == "regioncover") {
            std::string atlas, region, extra;
            RegionCover cover;
            if (!(words >> atlas >> region >> cover.x >> cover.y >> cover.width >> cover.height >> cover.levels) ||
                cover.x < 0 || cover.y < 0 || cover.width <= 0 || cover.height <= 0 || cover.levels < 0 ||
                cover.levels > kMostLevels || words >> extra) {
                bad("a region cover needs an atlas, a region, x, y, a width, a height and a mipmap level");
                continue;
            }
            // The key is the pair, so regions of the same name in different atlases keep separate
            // lists and separate limits.
            std::vector<RegionCover>& covers = table.regionCovers_[{atlas, region}];
            if (covers.size() >= kMostCovers) {
                bad("a region has at most 8 covers");
                continue;
            }
            covers.push_back(cover);
        } else if (kind == "mipmap") {
            std::string file;
            if (!(words >> file)) {
                bad("mipmap needs a file");
                continue;
            }
            // The file need not have a page line, which lets single pictures be marked. This does
            // not set Page::mipmap, so isMipmapped is the lookup that covers both ways of marking.
            table.mipmapped_.insert(file);
        } else {
            bad("unknown kind of line");
        }
    }
    return table;
}

const PictureTable::Entry* PictureTable::find(const std::string& name) const {
    auto found = entries_.find(name);
    return found == entries_.end() ? nullptr : &found->second;
}

const PictureTable::Page* PictureTable::findPage(const std::string& file) const {
    auto found = pages_.find(file);
    return found == pages_.end() ? nullptr : &found->second;
}

int PictureTable::pageIndex(const std::string& file) const {
    auto found = pages_.find(file);
    // Counts steps from the first page in name order: with pages a, b and c, b gives 1. The walk
    // takes time in proportion to the index, and adding a page can shift the numbers, so they hold
    // only for a finished table.
    return found == pages_.end() ? -1 : static_cast<int>(std::distance(pages_.begin(), found));
}

const std::vector<PictureTable::Part>* PictureTable::partsOf(const std::string& name) const {
    auto found = parts_.find(name);
    return found == parts_.end() ? nullptr : &found->second;
}

const std::vector<PictureTable::Cover>* PictureTable::coversOf(const std::string& name) const {
    auto found = covers_.find(name);
    return found == covers_.end() ? nullptr : &found->second;
}

const std::vector<PictureTable::RegionCover>* PictureTable::coversOf(const std::string& atlas,
                                                                     const std::string& region) const {
    auto found = regionCovers_.find({atlas, region});
    return found == regionCovers_.end() ? nullptr : &found->second;
}

bool PictureTable::isMipmapped(const std::string& file) const { return mipmapped_.count(file) != 0; }

std::vector<std::string> PictureTable::pagesOfGroup(const std::string& group) const {
    // The closing underscore keeps groups apart: group "Ab" matches "Page_Ab_0" but not
    // "Page_Abc_0".
    const std::string prefix = "Page_" + group + "_";
    std::vector<std::string> files;
    for (const auto& entry : pages_) {
        // compare stops at the end of a shorter name, which then simply differs from the prefix.
        // The files come out in name order, as the map holds them.
        if (entry.first.compare(0, prefix.size(), prefix) == 0) files.push_back(entry.first);
    }
    return files;
}

std::vector<std::string> PictureTable::aloneOfGroup(const std::string& group) const {
    auto found = alone_.find(group);
    // Returns a copy in the order of the alone lines, repeats included, and an empty list for an
    // unknown group.
    return found == alone_.end() ? std::vector<std::string>{} : found->second;
}

}  // namespace pd
