/*
 * Turns the text of a skeleton JSON file into a SkeletonData, or into one error that names the
 * file and, where there is one, the field. parse() makes a SkeletonJsonParser for a single run;
 * run() checks size and nesting, then readRoot() fills the data section by section, in an order
 * the name lookups depend on. The section readers return false once fail() has set error_, and
 * callers pass that straight up, so the first problem ends the run. Features the reader leaves out
 * are collected in skipped_ and come back as one warning beside the data.
 */
#include "engine/spine/SkeletonJsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace pd {

using Json = nlohmann::json;

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

/// "RRGGBBAA" or "RRGGBB" (alpha 1) into 0..1 channels.
bool parseHexColor(const std::string& text, bool allowAlpha, float out[4]) {
    if (text.size() != 6 && !(allowAlpha && text.size() == 8)) return false;
    // Alpha is set first and overwritten only by a fourth pair: "FF8000" gives 255/255 = 1,
    // 128/255 = 0.502, 0 and alpha 1. So out needs room for four floats even when allowAlpha is
    // false. A bad digit leaves the earlier channels already written; the caller must give up on
    // false rather than use out.
    out[3] = 1.0f;
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return true;
}

/// Where a field sits in the file: a chain of stack frames, spelled out only for an error.
struct Where {
    // Points at a Where in a calling function's frame or at one of the parser's own field members,
    // and name views a key of the document or a literal. A Where must therefore not be kept beyond
    // the call it was made for.
    const Where* parent = nullptr;
    std::string_view name;  // a member name; empty for an array element
    size_t index = 0;

    // Goes up to the outermost frame first and appends on the way back. For the x of the third
    // bone the chain x, [2], bones gives "bones[2].x"; a dot is put before a member name only when
    // something stands in front of it.
    std::string str() const {
        std::string head = parent ? parent->str() : std::string();
        if (name.empty()) return head + "[" + std::to_string(index) + "]";
        return head.empty() ? std::string(name) : head + "." + std::string(name);
    }
};

/// A curve as written in the file, before it is tied to the values of the next key.
struct RawCurve {
    CurveSegment::Type type = CurveSegment::Linear;
    bool absolute = false;  // control points in seconds and value units rather than 0..1
    // In the order cx1, cy1, cx2, cy2. The defaults also stand in for c2, c3 and c4 when a numeric
    // curve omits them.
    float p[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace

// The parse of one file; a friend of SkeletonData and Animation so it can fill them in.
class SkeletonJsonParser {
public:
    SkeletonJsonParser(const std::string& fileName, std::shared_ptr<const Atlas> atlas)
        : file_(fileName), data_(std::make_shared<SkeletonData>()) {
        data_->fileName_ = fileName;
        data_->atlas_ = std::move(atlas);
    }

    // Meant to run once per parser: the error, the skipped list, the key count and the name maps
    // are not reset. On failure the result carries only an error, and the half-filled data goes
    // away with the parser.
    SkeletonDataResult run(std::string_view text) {
        SkeletonDataResult result;
        if (!data_->atlas_) {
            result.error = file_ + ": no atlas";
            return result;
        }
        if (text.size() > SkeletonJsonReader::kMaxBytes) {
            result.error = file_ + ": file too large";
            return result;
        }
        Json root;
        bool tooDeep = false;
        try {
            // Deep nesting is cut off while parsing so that nothing later walks it recursively.
            Json::parser_callback_t limitDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
                // Returning false makes the library drop the value while parsing runs on to the
                // end. The flag is what turns this into an error afterwards, since a tree with
                // parts cut out must not be read as if it were the file.
                if (depth > SkeletonJsonReader::kMaxDepth) {
                    tooDeep = true;
                    return false;
                }
                return true;
            };
            root = Json::parse(text.begin(), text.end(), limitDepth, true, false);
        } catch (const std::exception& e) {
            result.error = file_ + ": not valid JSON: " + e.what();
            return result;
        }
        if (tooDeep) {
            result.error = file_ + ": nested deeper than " + std::to_string(SkeletonJsonReader::kMaxDepth) + " levels";
            return result;
        }
        bool ok = false;
        try {
            ok = readRoot(root);
        } catch (const std::exception& e) {
            // Only allocation failure can get here; every access below checks its type.
            ok = fail("", std::string("cannot be read: ") + e.what());
        }
        if (!ok) {
            result.error = error_;
            return result;
        }
        // skipped_ is a set, so a feature met a hundred times is listed once, in sorted order.
        // These are not errors: the data is still returned along with the warning.
        if (!skipped_.empty()) {
            std::string list;
            for (const std::string& s : skipped_) list += (list.empty() ? "" : ", ") + s;
            result.warning = file_ + ": skipped what this runtime does not draw or play: " + list;
        }
        result.data = data_;
        return result;
    }

private:
    bool fail(const Where& field, const std::string& what) {
        error_ = file_ + ": field '" + field.str() + "': " + what;
        return false;
    }
    bool fail(const char* field, const std::string& what) {
        // An empty field name stands for the file as a whole and leaves the field part out of the
        // message.
        error_ = *field ? file_ + ": field '" + field + "': " + what : file_ + ": " + what;
        return false;
    }

    // --- Field readers: absent fields keep the default, present ones must have the type. ---

    bool number(const Json& obj, const char* key, float& out, const Where& path) {
        // A JSON null counts as absent. In both cases out keeps what the caller put there, so the
        // default has to be set before the call.
        const auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return true;
        return toFloat(*it, out, Where{&path, key});
    }

    bool toFloat(const Json& value, float& out, const Where& path) {
        if (!value.is_number()) return fail(path, "not a number");
        const double d = value.get<double>();
        // The bound keeps the cast to float finite: a float ends near 3.4e38, so 1e39 is a valid
        // double but has no float. Booleans and numbers in quotes have already been turned away by
        // is_number().
        if (!std::isfinite(d) || std::fabs(d) > 1e30) return fail(path, "not a finite number in range");
        out = static_cast<float>(d);
        return true;
    }

    bool string(const Json& obj, const char* key, std::string& out, const Where& path, bool required) {
        const auto it = obj.find(key);
        // Unlike a number, a string may be required, and then null fails just as a missing member
        // does. An empty string passes either way.
        if (it == obj.end() || it->is_null()) {
            return required ? fail(Where{&path, key}, "missing") : true;
        }
        if (!it->is_string()) return fail(Where{&path, key}, "not a string");
        out = it->get<std::string>();
        return true;
    }

    bool color(const Json& obj, const char* key, bool allowAlpha, float out[4], const Where& path) {
        const auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return true;
        if (!it->is_string() || !parseHexColor(it->get<std::string>(), allowAlpha, out)) {
            return fail(Where{&path, key}, allowAlpha ? "not an RRGGBBAA colour" : "not an RRGGBB colour");
        }
        return true;
    }

    // Finds only bones read so far. readBones() registers a bone after resolving its parent, so a
    // bone that names itself or a later one as parent gets -1 and is refused. This keeps parents
    // before their children and rules out cycles.
    int boneIndex(const std::string& name) const {
        const auto it = boneIndices_.find(name);
        return it == boneIndices_.end() ? -1 : it->second;
    }
    int slotIndex(const std::string& name) const {
        const auto it = slotIndices_.find(name);
        return it == slotIndices_.end() ? -1 : it->second;
    }

    // --- Sections ---------------------------------------------------------------------------

    bool readRoot(const Json& root) {
        if (!root.is_object()) return fail("", "the file is not a JSON object");
        const auto skel = root.find("skeleton");
        if (skel != root.end() && skel->is_object()) {
            const Where skeleton{nullptr, "skeleton"};
            if (!string(*skel, "spine", data_->version_, skeleton, false)) return false;
            const std::string& v = data_->version_;
            int major = 0;
            // Takes the digits before the first dot: "3.8.99" gives 3, "4.1.20" gives 4 and sets
            // v4_. The cap stops a long run of digits from overflowing the int, and a file without
            // a version is read the older way. This must come before the animations, whose curves
            // and rotate keys are read according to v4_.
            for (size_t i = 0; i < v.size() && v[i] >= '0' && v[i] <= '9' && major < 1000; ++i) major = major * 10 + (v[i] - '0');
            v4_ = major >= 4;
        }
        // A section under one of these names is noted if it holds something and is not read
        // further; an empty one goes unmentioned.
        for (const char* ignored : {"ik", "transform", "path", "physics"}) {
            const auto it = root.find(ignored);
            if (it != root.end() && !it->empty()) skipped_.insert(std::string(ignored) + " constraints");
        }
        if (root.contains("events") && !root["events"].empty()) skipped_.insert("events");
        // The order matters: slots look up bones, skins look up slots, and timelines look up both.
        // The chain stops at the first section that fails, so its error is the one reported.
        return readBones(root) && readSlots(root) && readSkins(root) && readAnimations(root);
    }

    bool readBones(const Json& root) {
        const auto it = root.find("bones");
        // Bones are the one section a file must have; slots, skins and animations may be absent.
        if (it == root.end()) return fail("bones", "missing");
        if (!it->is_array()) return fail("bones", "not an array");
        if (it->size() > SkeletonJsonReader::kMaxBones) return fail("bones", "more than 10000 bones");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& b = (*it)[i];
            const Where path{&kBonesField, {}, i};
            if (!b.is_object()) return fail(path, "not an object");
            BoneData bone;
            if (!string(b, "name", bone.name, path, true)) return false;
            if (boneIndex(bone.name) >= 0) return fail(Where{&path, "name"}, "'" + bone.name + "' appears twice");
            std::string parent;
            if (!string(b, "parent", parent, path, false)) return false;
            if (b.contains("parent")) {
                bone.parent = boneIndex(parent);
                if (bone.parent < 0) return fail(Where{&path, "parent"}, "no earlier bone named '" + parent + "'");
            }
            if (!number(b, "length", bone.length, path) || !number(b, "x", bone.x, path) ||
                !number(b, "y", bone.y, path) || !number(b, "rotation", bone.rotation, path) ||
                !number(b, "scaleX", bone.scaleX, path) || !number(b, "scaleY", bone.scaleY, path) ||
                !number(b, "shearX", bone.shearX, path) || !number(b, "shearY", bone.shearY, path)) {
                return false;
            }
            std::string mode = "normal";
            // Both spellings write to the same string, so "inherit" wins where a bone has both.
            // The match below is exact, case included.
            if (!string(b, "transform", mode, path, false) || !string(b, "inherit", mode, path, false)) return false;
            static const std::pair<const char*, BoneTransformMode> kModes[] = {
                {"normal", BoneTransformMode::Normal},
                {"onlyTranslation", BoneTransformMode::OnlyTranslation},
                {"noRotationOrReflection", BoneTransformMode::NoRotationOrReflection},
                {"noScale", BoneTransformMode::NoScale},
                {"noScaleOrReflection", BoneTransformMode::NoScaleOrReflection}};
            bool known = false;
            for (const auto& m : kModes) {
                if (mode == m.first) {
                    bone.transformMode = m.second;
                    known = true;
                }
            }
            if (!known) return fail(Where{&path, "transform"}, "unknown mode '" + mode + "'");
            // The mode found in the file stays on the bone; the three modes that get here also put
            // an entry in the warning.
            if (bone.transformMode != BoneTransformMode::Normal && bone.transformMode != BoneTransformMode::OnlyTranslation) {
                skipped_.insert("bone inheritance '" + mode + "' (read as normal)");
            }
            // The index is the array size before the push, so map and array must grow together.
            // The name is copied into the map here because the next line moves the bone away.
            boneIndices_.emplace(bone.name, static_cast<int>(data_->bones_.size()));
            data_->bones_.push_back(std::move(bone));
        }
        return true;
    }

    bool readSlots(const Json& root) {
        const auto it = root.find("slots");
        if (it == root.end()) return true;
        if (!it->is_array()) return fail("slots", "not an array");
        if (it->size() > SkeletonJsonReader::kMaxSlots) return fail("slots", "more than 10000 slots");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& s = (*it)[i];
            const Where path{&kSlotsField, {}, i};
            if (!s.is_object()) return fail(path, "not an object");
            SlotData slot;
            if (!string(s, "name", slot.name, path, true)) return false;
            if (slotIndex(slot.name) >= 0) return fail(Where{&path, "name"}, "'" + slot.name + "' appears twice");
            std::string bone;
            if (!string(s, "bone", bone, path, true)) return false;
            slot.bone = boneIndex(bone);
            if (slot.bone < 0) return fail(Where{&path, "bone"}, "no bone named '" + bone + "'");
            float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            if (!color(s, "color", true, c, path)) return false;
            slot.color = Color4F{c[0], c[1], c[2], c[3]};
            if (s.contains("dark")) skipped_.insert("two-colour tint");
            // Stored as written and not looked up, since the skins are read later.
            if (!string(s, "attachment", slot.attachmentName, path, false)) return false;
            std::string blend = "normal";
            if (!string(s, "blend", blend, path, false)) return false;
            if (blend == "normal") slot.blend = SlotBlendMode::Normal;
            else if (blend == "additive") slot.blend = SlotBlendMode::Additive;
            else if (blend == "multiply") slot.blend = SlotBlendMode::Multiply;
            else if (blend == "screen") slot.blend = SlotBlendMode::Screen;
            else return fail(Where{&path, "blend"}, "unknown blend mode '" + blend + "'");
            slotIndices_.emplace(slot.name, static_cast<int>(data_->slots_.size()));
            data_->slots_.push_back(std::move(slot));
        }
        return true;
    }

    bool readSkins(const Json& root) {
        const auto it = root.find("skins");
        // Two layouts are accepted: an array of objects with a name and attachments, and an object
        // keyed by skin name. In the second the skins come out sorted by name, because the
        // library's default object type is an ordered map, so the order in the file is not kept.
        if (it != root.end() && it->is_array()) {
            for (size_t i = 0; i < it->size(); ++i) {
                const Json& s = (*it)[i];
                const Where path{&kSkinsField, {}, i};
                if (!s.is_object()) return fail(path, "not an object");
                std::string name;
                if (!string(s, "name", name, path, true)) return false;
                const auto att = s.find("attachments");
                // A skin without attachments still becomes a skin, with nothing in it; the empty
                // object lets it go through readSkin() like the others.
                static const Json kEmpty = Json::object();
                const Where attachments{&path, "attachments"};
                if (!readSkin(name, att == s.end() ? kEmpty : *att, attachments)) return false;
                for (const char* extra : {"bones", "ik", "transform", "path", "physics"}) {
                    if (s.contains(extra) && !s[extra].empty()) skipped_.insert("skin bones and constraints");
                }
            }
        } else if (it != root.end() && it->is_object()) {
            for (auto s = it->begin(); s != it->end(); ++s) {
                const Where path{&kSkinsField, s.key()};
                if (!readSkin(s.key(), s.value(), path)) return false;
            }
        } else if (it != root.end() && !it->is_null()) {
            return fail("skins", "neither an array nor an object");
        }
        // Looked up once the skins are all in, as the default one may come anywhere in the list.
        data_->defaultSkin_ = data_->findSkin("default");
        return true;
    }

    // Adds one skin from an object of slots, each an object of attachments. The attachments go
    // into one array that the skins share, and the skin holds indices into it. The limit on
    // attachments therefore counts over the whole file, not per skin.
    bool readSkin(const std::string& name, const Json& slots, const Where& path) {
        if (!slots.is_object()) return fail(path, "not an object");
        if (data_->findSkin(name) >= 0) return fail(path, "skin '" + name + "' appears twice");
        if (data_->skins_.size() >= SkeletonJsonReader::kMaxSkins) return fail(path, "more than 1000 skins");
        Skin skin;
        skin.name = name;
        for (auto s = slots.begin(); s != slots.end(); ++s) {
            const Where slotPath{&path, s.key()};
            const int slot = slotIndex(s.key());
            if (slot < 0) return fail(slotPath, "no slot named '" + s.key() + "'");
            if (!s.value().is_object()) return fail(slotPath, "not an object");
            for (auto a = s.value().begin(); a != s.value().end(); ++a) {
                const Where attPath{&slotPath, a.key()};
                if (!a.value().is_object()) return fail(attPath, "not an object");
                std::string type = "region";
                if (!string(a.value(), "type", type, attPath, false)) return false;
                // Other types get no entry in the skin at all, so the name cannot be found there.
                // A region that the atlas lacks is different: it does get an entry, with region
                // -1.
                if (type != "region") {
                    skipped_.insert(type + " attachments");
                    continue;
                }
                if (data_->attachments_.size() >= SkeletonJsonReader::kMaxAttachments) return fail(attPath, "too many attachments");
                int index = -1;
                if (!readRegion(a.key(), a.value(), attPath, index)) return false;
                skin.attachments[Skin::attachmentKey(slot, a.key())] = index;
            }
        }
        data_->skins_.push_back(std::move(skin));
        return true;
    }

    bool readRegion(const std::string& key, const Json& a, const Where& path, int& index) {
        RegionAttachment att;
        att.name = key;
        // The atlas path falls back in steps: path, then name, then the key under the slot. Key
        // "hat" with name "hats/red" and no path looks up "hats/red"; with neither it looks up
        // "hat". att.name stays the key, which is also what the skin is keyed by.
        std::string name = key;
        if (!string(a, "name", name, path, false)) return false;
        att.path = name;
        if (!string(a, "path", att.path, path, false)) return false;
        if (att.path.empty()) att.path = name;
        att.region = data_->atlas_->findRegionIndex(att.path);
        const AtlasRegion* region = att.region >= 0 ? &data_->atlas_->regions()[static_cast<size_t>(att.region)] : nullptr;
        // A region missing from the atlas does not fail the file. The counter lets only the first
        // one into the skipped list, because each text would differ by its path and the set could
        // not merge them.
        if (!region && missingRegions_++ == 0) {
            skipped_.insert("attachments without an atlas region (first: '" + att.path + "')");
        }
        if (region) {
            // The untrimmed picture size is the default, and width and height from the file, read
            // just below, replace it. Without a region the default stays 0, so the order of these
            // two steps matters.
            att.page = region->page;
            att.width = static_cast<float>(region->originalWidth);
            att.height = static_cast<float>(region->originalHeight);
        }
        float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        if (!number(a, "x", att.x, path) || !number(a, "y", att.y, path) ||
            !number(a, "rotation", att.rotation, path) || !number(a, "scaleX", att.scaleX, path) ||
            !number(a, "scaleY", att.scaleY, path) || !number(a, "width", att.width, path) ||
            !number(a, "height", att.height, path) || !color(a, "color", true, c, path)) {
            return false;
        }
        att.color = Color4F{c[0], c[1], c[2], c[3]};
        computeOffsets(att, region);
        index = static_cast<int>(data_->attachments_.size());
        data_->attachments_.push_back(std::move(att));
        return true;
    }

    static void computeOffsets(RegionAttachment& att, const AtlasRegion* region) {
        // The quad is width × height centred on (x, y); a trimmed picture covers only the part
        // of it that its offset and packed size give within the original size.
        float x0 = -att.width * 0.5f * att.scaleX, y0 = -att.height * 0.5f * att.scaleY;
        float x1 = -x0, y1 = -y0;
        // The size test also guards the two divisions. Without a region the full quad stays as
        // computed above.
        if (region && region->originalWidth > 0 && region->originalHeight > 0) {
            const float sx = att.width / static_cast<float>(region->originalWidth) * att.scaleX;
            const float sy = att.height / static_cast<float>(region->originalHeight) * att.scaleY;
            // The offset moves the lower left corner in, and the packed size sets the other one.
            // For an original 100 wide, offsetX 10, packed width 60 and scale 1, att.width 100
            // gives x0 = -50 + 10 = -40 and x1 = -40 + 60 = 20. With att.width 200, sx is 2, so x0
            // = -100 + 20 = -80 and x1 = -80 + 120 = 40.
            x0 += static_cast<float>(region->offsetX) * sx;
            y0 += static_cast<float>(region->offsetY) * sy;
            x1 = x0 + static_cast<float>(region->width) * sx;
            y1 = y0 + static_cast<float>(region->height) * sy;
        }
        const float cs = std::cos(att.rotation * kDegToRad), sn = std::sin(att.rotation * kDegToRad);
        const float corners[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
        // Scale is already in the corners, so rotation follows it and the move to (x, y) comes
        // last. At 90 degrees with x = 5 and y = 0, the corner (20, 0) turns to (0, 20) and lands
        // at (5, 20).
        for (int i = 0; i < 4; ++i) {
            const float px = corners[2 * i], py = corners[2 * i + 1];
            att.offsets[2 * i] = px * cs - py * sn + att.x;
            att.offsets[2 * i + 1] = px * sn + py * cs + att.y;
        }
    }

    // --- Animations -------------------------------------------------------------------------

    bool readAnimations(const Json& root) {
        const auto it = root.find("animations");
        if (it == root.end() || it->is_null()) return true;
        if (!it->is_object()) return fail("animations", "not an object");
        if (it->size() > SkeletonJsonReader::kMaxAnimations) return fail("animations", "too many animations");
        for (auto a = it->begin(); a != it->end(); ++a) {
            Animation animation;
            animation.name_ = a.key();
            const Where path{&kAnimationsField, a.key()};
            if (!readAnimation(animation, a.value(), path)) return false;
            data_->animations_.push_back(std::move(animation));
        }
        return true;
    }

    /// The largest "time" of any key below `value`, whatever kind of timeline holds it.
    static float largestKeyTime(const Json& value) {
        float best = 0.0f;
        if (value.is_array()) {
            for (const Json& element : value) {
                if (element.is_object()) {
                    const auto t = element.find("time");
                    if (t != element.end() && t->is_number()) {
                        const double d = t->get<double>();
                        if (std::isfinite(d) && d > static_cast<double>(best) && d < 1e30) best = static_cast<float>(d);
                    }
                }
                best = std::max(best, largestKeyTime(element));
            }
        } else if (value.is_object()) {
            for (const Json& member : value) best = std::max(best, largestKeyTime(member));
        }
        return best;
    }

    bool readAnimation(Animation& animation, const Json& a, const Where& path) {
        if (!a.is_object()) return fail(path, "not an object");
        // Taken over the whole animation, skipped sections included: bone keys that end at 1.0 and
        // an event key at 1.5 give a duration of 1.5. Measuring only the timelines that are kept
        // would cut such an animation short.
        animation.duration_ = largestKeyTime(a);
        for (auto section = a.begin(); section != a.end(); ++section) {
            const std::string& name = section.key();
            if (name == "bones") {
                const Where bones{&path, "bones"};
                if (!readBoneTimelines(animation, section.value(), bones)) return false;
            } else if (name == "slots") {
                const Where slots{&path, "slots"};
                if (!readSlotTimelines(animation, section.value(), slots)) return false;
            } else if (!section.value().empty()) {
                if (name == "drawOrder" || name == "draworder") skipped_.insert("draw order keys");
                else if (name == "events") skipped_.insert("event keys");
                else skipped_.insert(name + " timelines");
            }
        }
        return true;
    }

    struct ChannelSpec {
        TimelineProperty property;
        const char* field;     // the key's member holding the value
        const char* altField;  // accepted as well (4.x rotate keys may say "angle")
        float defaultValue;
    };

    /// The value fields of a bone timeline's keys; empty for a kind this reader skips.
    std::vector<ChannelSpec> boneTimelineChannels(const std::string& type) const {
        using P = TimelineProperty;
        struct Kind {
            const char* type;
            // Tells how many of the two channels are in use. The {} filler must not be handed on,
            // as its field name is null.
            size_t count;
            ChannelSpec channels[2];
        };
        static constexpr Kind kKinds[] = {
            {"rotate", 1, {{P::Rotate, "angle", "value", 0.0f}, {}}},  // 4.x says "value" first
            {"translate", 2, {{P::X, "x", nullptr, 0.0f}, {P::Y, "y", nullptr, 0.0f}}},
            {"scale", 2, {{P::ScaleX, "x", nullptr, 1.0f}, {P::ScaleY, "y", nullptr, 1.0f}}},
            {"shear", 2, {{P::ShearX, "x", nullptr, 0.0f}, {P::ShearY, "y", nullptr, 0.0f}}},
            {"translatex", 1, {{P::X, "value", nullptr, 0.0f}, {}}},
            {"translatey", 1, {{P::Y, "value", nullptr, 0.0f}, {}}},
            {"scalex", 1, {{P::ScaleX, "value", nullptr, 1.0f}, {}}},
            {"scaley", 1, {{P::ScaleY, "value", nullptr, 1.0f}, {}}},
            {"shearx", 1, {{P::ShearX, "value", nullptr, 0.0f}, {}}},
            {"sheary", 1, {{P::ShearY, "value", nullptr, 0.0f}, {}}},
        };
        for (const Kind& kind : kKinds) {
            if (type != kind.type) continue;
            // A copy, so the swap below leaves the shared table alone. Older files are searched
            // for "angle" first and "value" second, 4.x files the other way round.
            std::vector<ChannelSpec> channels(kind.channels, kind.channels + kind.count);
            if (v4_ && type == "rotate") std::swap(channels[0].field, channels[0].altField);
            return channels;
        }
        return {};
    }

    bool readBoneTimelines(Animation& animation, const Json& bones, const Where& path) {
        if (!bones.is_object()) return fail(path, "not an object");
        for (auto b = bones.begin(); b != bones.end(); ++b) {
            const Where bonePath{&path, b.key()};
            const int bone = boneIndex(b.key());
            if (bone < 0) return fail(bonePath, "no bone named '" + b.key() + "'");
            if (!b.value().is_object()) return fail(bonePath, "not an object");
            for (auto t = b.value().begin(); t != b.value().end(); ++t) {
                const std::string& type = t.key();
                const Where tPath{&bonePath, type};
                std::vector<ChannelSpec> channels = boneTimelineChannels(type);
                // An unknown kind of timeline is skipped with a note, while an unknown bone fails
                // the whole file.
                if (channels.empty()) {
                    skipped_.insert("bone timelines '" + type + "'");
                    continue;
                }
                if (!readCurveTimeline(animation, bone, channels, nullptr, t.value(), tPath)) return false;
            }
        }
        return true;
    }

    bool readSlotTimelines(Animation& animation, const Json& slots, const Where& path) {
        if (!slots.is_object()) return fail(path, "not an object");
        for (auto s = slots.begin(); s != slots.end(); ++s) {
            const Where slotPath{&path, s.key()};
            const int slot = slotIndex(s.key());
            if (slot < 0) return fail(slotPath, "no slot named '" + s.key() + "'");
            if (!s.value().is_object()) return fail(slotPath, "not an object");
            for (auto t = s.value().begin(); t != s.value().end(); ++t) {
                const std::string& type = t.key();
                const Where tPath{&slotPath, type};
                using P = TimelineProperty;
                // The null field names mark channels that all come from one hex string.
                // readCurveTimeline() must get a colorField along with this list, or it would
                // search the keys for a null name.
                const std::vector<ChannelSpec> rgba = {{P::Red, nullptr, nullptr, 1.0f}, {P::Green, nullptr, nullptr, 1.0f},
                                                       {P::Blue, nullptr, nullptr, 1.0f}, {P::Alpha, nullptr, nullptr, 1.0f}};
                bool ok = true;
                if (type == "attachment") {
                    ok = readAttachmentTimeline(animation, slot, t.value(), tPath);
                } else if (type == "color" || type == "rgba") {
                    ok = readCurveTimeline(animation, slot, rgba, "color", t.value(), tPath);
                } else if (type == "rgba2") {
                    ok = readCurveTimeline(animation, slot, rgba, "light", t.value(), tPath);
                    skipped_.insert("two-colour tint");
                } else if (type == "rgb" || type == "rgb2") {
                    // With three channels readCurveTimeline() accepts six digits only and stores
                    // no alpha.
                    const std::vector<ChannelSpec> rgb(rgba.begin(), rgba.begin() + 3);
                    ok = readCurveTimeline(animation, slot, rgb, type == "rgb" ? "color" : "light", t.value(), tPath);
                    if (type == "rgb2") skipped_.insert("two-colour tint");
                } else if (type == "alpha") {
                    ok = readCurveTimeline(animation, slot, {{P::Alpha, "value", nullptr, 1.0f}}, nullptr, t.value(), tPath);
                } else {
                    skipped_.insert("slot timelines '" + type + "'");
                }
                if (!ok) return false;
            }
        }
        return true;
    }

    bool keyTime(const Json& key, float previous, float& time, const Where& path) {
        time = 0.0f;
        if (!number(key, "time", time, path)) return false;
        if (time < 0.0f) return fail(Where{&path, "time"}, "negative");
        // Equal times pass, so two keys may share a moment and readCurveTimeline() has to cope
        // with an interval of length 0. A key without a time sits at 0, so it can only follow
        // other keys at 0.
        if (time < previous) return fail(Where{&path, "time"}, "earlier than the key before it");
        return true;
    }

    bool countKeys(size_t n, const Where& path) {
        // The count runs over the whole file, not per timeline, and is checked before the caller
        // sets aside room for the keys.
        keyCount_ += n;
        if (keyCount_ > SkeletonJsonReader::kMaxKeys) return fail(path, "more than 100000 keys in the file");
        return true;
    }

    bool readCurve(const Json& key, size_t channels, RawCurve* out, const Where& path) {
        const auto it = key.find("curve");
        // Every channel starts out linear, which is also the result for an absent curve and for
        // "linear".
        for (size_t c = 0; c < channels; ++c) out[c] = RawCurve{};
        if (it == key.end() || it->is_null()) return true;
        const Where cPath{&path, "curve"};
        if (it->is_string()) {
            const std::string s = it->get<std::string>();
            if (s == "stepped") {
                for (size_t c = 0; c < channels; ++c) out[c].type = CurveSegment::Stepped;
                return true;
            }
            if (s == "linear") return true;
            return fail(cPath, "unknown curve '" + s + "'");
        }
        RawCurve curve;
        curve.type = CurveSegment::Bezier;
        // In this form the numbers are fractions whatever the version, so absolute stays false,
        // and one curve serves all channels. A curve of 0.25 with c3 at 0.75 and no c2 or c4 gives
        // the points (0.25, 0) and (0.75, 1).
        if (it->is_number()) {
            // cx1 in "curve", then cy1, cx2, cy2 in c2, c3, c4, all as fractions.
            if (!toFloat(*it, curve.p[0], cPath) || !number(key, "c2", curve.p[1], path) ||
                !number(key, "c3", curve.p[2], path) || !number(key, "c4", curve.p[3], path)) {
                return false;
            }
            for (size_t c = 0; c < channels; ++c) out[c] = curve;
            return true;
        }
        if (!it->is_array()) return fail(cPath, "neither \"stepped\", a number nor an array");
        const size_t n = it->size();
        // Older files give one normalised curve; 4.x files give four absolute numbers per channel.
        const bool perChannel = v4_ && n == 4 * channels;
        if (n != 4 && !perChannel) return fail(cPath, "needs 4 numbers" + std::string(v4_ ? " per channel" : ""));
        for (size_t c = 0; c < channels; ++c) {
            RawCurve rc = curve;
            rc.absolute = v4_;
            for (size_t k = 0; k < 4; ++k) {
                // For two channels a 4.x file gives 8 numbers: channel 0 takes 0 to 3 and channel
                // 1 takes 4 to 7. In an older file the channels share the same 4.
                const size_t index = perChannel ? 4 * c + k : k;
                if (!toFloat((*it)[index], rc.p[k], Where{&cPath, {}, index})) return false;
            }
            out[c] = rc;
        }
        return true;
    }

    // Reads a timeline of one or more channels; target is a bone or a slot index, depending on the
    // caller. times has one entry per key, while values and curves are laid out key by key: with
    // ch = 2, channel 1 of key 3 sits at 3 * 2 + 1 = 7. A first pass collects times, values and
    // raw curves. A second one resolves the curves, because a curve needs the value and time of
    // the key after it.
    bool readCurveTimeline(Animation& animation, int target, const std::vector<ChannelSpec>& channels,
                           const char* colorField, const Json& keys, const Where& path) {
        if (!keys.is_array()) return fail(path, "not an array of keys");
        if (keys.empty()) return true;
        if (!countKeys(keys.size(), path)) return false;
        CurveTimeline timeline;
        timeline.target = target;
        timeline.channels = static_cast<uint8_t>(channels.size());
        for (size_t c = 0; c < channels.size(); ++c) timeline.properties[c] = channels[c].property;
        const size_t ch = channels.size();
        std::vector<RawCurve> raw(keys.size() * ch);
        float previous = 0.0f;
        for (size_t i = 0; i < keys.size(); ++i) {
            const Json& key = keys[i];
            const Where kPath{&path, {}, i};
            if (!key.is_object()) return fail(kPath, "not an object");
            float time = 0.0f;
            if (!keyTime(key, previous, time, kPath)) return false;
            previous = time;
            timeline.times.push_back(time);
            if (colorField) {
                float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                if (!color(key, colorField, ch == 4, c, kPath)) return false;
                timeline.values.insert(timeline.values.end(), c, c + ch);
            } else {
                for (const ChannelSpec& s : channels) {
                    float v = s.defaultValue;
                    if (!number(key, s.field, v, kPath)) return false;
                    // The second name is tried only when the first is absent, so a key with both
                    // uses the first.
                    if (s.altField && !key.contains(s.field) && !number(key, s.altField, v, kPath)) return false;
                    timeline.values.push_back(v);
                }
            }
            if (!readCurve(key, ch, &raw[i * ch], kPath)) return false;
        }
        // Tie each curve to the values of its two keys.
        timeline.curves.resize(raw.size());
        for (size_t i = 0; i < keys.size(); ++i) {
            for (size_t c = 0; c < ch; ++c) {
                const RawCurve& r = raw[i * ch + c];
                CurveSegment& seg = timeline.curves[i * ch + c];
                seg.type = r.type;
                if (r.type != CurveSegment::Bezier) continue;
                // The last key has no next key to curve towards, so a Bezier there becomes linear.
                // A stepped last key keeps its type.
                if (i + 1 == keys.size()) {
                    seg.type = CurveSegment::Linear;
                    continue;
                }
                const float t0 = timeline.times[i], t1 = timeline.times[i + 1];
                const float v0 = timeline.values[i * ch + c], v1 = timeline.values[(i + 1) * ch + c];
                if (r.absolute) {
                    // Two keys at the same time leave no interval to divide by.
                    if (t1 <= t0) {
                        seg.type = CurveSegment::Linear;
                        continue;
                    }
                    // Only time is normalised; the value handles are in value units already. Keys
                    // at 1 s and 3 s with a control point at 1.5 s give cx1 = (1.5 - 1) / (3 - 1)
                    // = 0.25.
                    seg.cx1 = (r.p[0] - t0) / (t1 - t0);
                    seg.cy1 = r.p[1];
                    seg.cx2 = (r.p[2] - t0) / (t1 - t0);
                    seg.cy2 = r.p[3];
                } else {
                    // Here time is a fraction already and the value handle is stretched between
                    // the two keys: from 10 to 30, a handle at 0.1 becomes 10 + 0.1 * 20 = 12.
                    // Both branches thus end in the same units, x as a fraction of the interval
                    // and y as a value.
                    seg.cx1 = r.p[0];
                    seg.cy1 = v0 + r.p[1] * (v1 - v0);
                    seg.cx2 = r.p[2];
                    seg.cy2 = v0 + r.p[3] * (v1 - v0);
                }
                // Control points outside the key interval would make time run backwards.
                seg.cx1 = std::clamp(seg.cx1, 0.0f, 1.0f);
                seg.cx2 = std::clamp(seg.cx2, 0.0f, 1.0f);
                // Comes after the clamp so that it sees the final control points.
                seg.prepare();
            }
        }
        animation.curveTimelines_.push_back(std::move(timeline));
        return true;
    }

    bool readAttachmentTimeline(Animation& animation, int slot, const Json& keys, const Where& path) {
        if (!keys.is_array()) return fail(path, "not an array of keys");
        if (keys.empty()) return true;
        if (!countKeys(keys.size(), path)) return false;
        AttachmentTimeline timeline;
        timeline.slot = slot;
        float previous = 0.0f;
        for (size_t i = 0; i < keys.size(); ++i) {
            const Json& key = keys[i];
            const Where kPath{&path, {}, i};
            if (!key.is_object()) return fail(kPath, "not an object");
            float time = 0.0f;
            if (!keyTime(key, previous, time, kPath)) return false;
            previous = time;
            // A key with no name, or a null one, stores an empty string. Names are kept as written
            // and not looked up in the skins.
            std::string name;
            if (!string(key, "name", name, kPath, false)) return false;
            timeline.times.push_back(time);
            timeline.names.push_back(std::move(name));
        }
        animation.attachmentTimelines_.push_back(std::move(timeline));
        return true;
    }

    // The outermost links of the error paths. The frames of single elements point at them, so they
    // are members that last as long as the parser.
    const Where kBonesField{nullptr, "bones"};
    const Where kSlotsField{nullptr, "slots"};
    const Where kSkinsField{nullptr, "skins"};
    const Where kAnimationsField{nullptr, "animations"};
    // Refers to the string given to parse(), which has to outlive the parser.
    const std::string& file_;
    std::shared_ptr<SkeletonData> data_;
    std::string error_;
    std::set<std::string> skipped_;
    std::unordered_map<std::string, int> boneIndices_;
    std::unordered_map<std::string, int> slotIndices_;
    size_t keyCount_ = 0;
    size_t missingRegions_ = 0;
    bool v4_ = false;
};

// Keeps exceptions from reaching the caller. run() already handles those from the JSON library and
// from the section readers; this outer catch is for the rest, such as a failed allocation in the
// constructor. The message uses fileName, which is still the caller's string, and not the atlas,
// which may have been moved from.
SkeletonDataResult SkeletonJsonReader::parse(std::string_view json, const std::string& fileName,
                                             std::shared_ptr<const Atlas> atlas) {
    try {
        SkeletonJsonParser reader(fileName, std::move(atlas));
        return reader.run(json);
    } catch (const std::exception& e) {
        SkeletonDataResult result;
        result.error = fileName + ": cannot be read: " + e.what();
        return result;
    }
}

}  // namespace pd
