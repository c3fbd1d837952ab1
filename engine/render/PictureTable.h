// PictureTable: the asset pack's table of atlas pages (PicturePages.txt, written by the asset
// generator): for each picture name, the page and rectangle that hold it, or the one colour a
// flat picture is made of; and which pages and single pictures are mipmapped. A picture may
// have copies on other pages (a shared button on each scene's page): the first line is its
// home, later lines its copies. A page may name a white block, sampled by plain colour. A large
// picture of its own may be cut into the parts that are drawn, and a picture may name the
// rectangle where it hides what is drawn under it. The texture
// cache owns one and reads it from the assets once; a value type, any thread once read.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace pd {

class PictureTable {
public:
    static constexpr const char* kFileName = "PicturePages.txt";

    struct Page {
        std::string file;
        int width = 0;
        int height = 0;
        bool mipmap = false;
        int whiteX = -1, whiteY = -1, whiteWidth = 0, whiteHeight = 0;  // no white block: -1
        bool hasWhite() const { return whiteX >= 0; }
    };
    /// A copy of a picture on another page.
    struct Copy {
        std::string page;
        int x = 0, y = 0;
    };
    /// Where a picture lives: `page` names a page file (x, y, width, height in its pixels,
    /// origin top-left), or the picture is `flat`: width × height of the colour rgba.
    struct Entry {
        std::string page;
        int x = 0, y = 0, width = 0, height = 0;
        bool flat = false;
        uint8_t rgba[4] = {0, 0, 0, 0};
        std::vector<Copy> copies;  // same size as the home rectangle
    };

    /// A rectangle of a picture that is drawn (pixels, origin top-left). A picture the table
    /// cuts into parts is drawn as those rectangles only: the rest is transparent, or hidden
    /// under opaque pictures always drawn over it, so filling it would be wasted. `opaque`:
    /// every pixel a filter reads inside it is opaque, so it may be drawn without blending.
    struct Part {
        int x = 0, y = 0, width = 0, height = 0;
        bool opaque = false;
    };

    /// Where a picture drawn at full opacity hides what is under it (pixels, origin top-left):
    /// every pixel a filter reads inside it is opaque. A picture may have several.
    struct Cover {
        int x = 0, y = 0, width = 0, height = 0;
    };

    /// Where a skeleton atlas region, drawn at full opacity, hides what is under it (pixels of
    /// its upright picture, origin top-left). On a mipmapped page it holds for draws that read
    /// levels 0..`levels` only (its filter reads blocks of 2^level pixels there).
    struct RegionCover {
        int x = 0, y = 0, width = 0, height = 0;
        int levels = 0;
    };

    /// Reads the table's text. Lines it cannot use are skipped and listed in `problems` (with
    /// their line number), so one bad line costs one picture its page, never the game.
    static PictureTable parse(const std::string& text, std::vector<std::string>& problems);

    /// The entry of `name`; null when the table does not know it (the picture loads alone).
    const Entry* find(const std::string& name) const;
    const Page* findPage(const std::string& file) const;
    /// The page's place in the table (pages in name order), or -1: a small number a texture
    /// carries so drawing can tell pages apart without comparing names.
    int pageIndex(const std::string& file) const;
    /// The parts of a picture that the table cuts (possibly none: wholly hidden); null for a
    /// picture drawn whole.
    const std::vector<Part>* partsOf(const std::string& name) const;
    /// The rectangles (apart) where the picture hides what is under it; null when the table
    /// gives none.
    const std::vector<Cover>* coversOf(const std::string& name) const;
    /// The covers of region `region` of the skeleton atlas file `atlas`; null when none.
    const std::vector<RegionCover>* coversOf(const std::string& atlas, const std::string& region) const;
    /// True for pages and single pictures the table marks for mipmaps.
    bool isMipmapped(const std::string& file) const;
    const std::map<std::string, Page>& pages() const { return pages_; }
    const std::map<std::string, Entry>& entries() const { return entries_; }
    /// The pages whose file names start with "Page_" + `group` + "_": one group's pages.
    std::vector<std::string> pagesOfGroup(const std::string& group) const;
    /// The pictures of `group` too large for a page (loaded from their own files).
    std::vector<std::string> aloneOfGroup(const std::string& group) const;
    bool empty() const { return pages_.empty() && entries_.empty(); }

private:
    std::map<std::string, Page> pages_;
    std::map<std::string, Entry> entries_;
    std::set<std::string> mipmapped_;
    std::map<std::string, std::vector<std::string>> alone_;  // group → pictures
    std::map<std::string, std::vector<Part>> parts_;
    std::map<std::string, std::vector<Cover>> covers_;
    std::map<std::pair<std::string, std::string>, std::vector<RegionCover>> regionCovers_;  // (atlas, region)
};

}  // namespace pd
