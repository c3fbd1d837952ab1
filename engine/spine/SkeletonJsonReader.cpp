/*
 * Turns the JSON text of a skeleton and its parsed atlas into a SkeletonData. The text first
 * becomes a document of limited depth; then the sections are read in the order bones, slots,
 * skins, events, animations, because later ones refer to earlier ones by name through index maps.
 * Two kinds of trouble are kept apart: fail() refuses the whole file, while fault() and the
 * skipped_ set leave something out and end up in the result's warning. A parser object serves one
 * file, and its maps hold views into the document, so they are of use only while that document
 * lives.
 */
#include "engine/spine/SkeletonJsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>
#include <unordered_map>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

namespace pd {

using Json = rapidjson::Value;

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

/// "RRGGBBAA" or "RRGGBB" (alpha 1) into 0..1 channels.
bool parseHexColor(std::string_view text, bool allowAlpha, float out[4]) {
    // Six digits are accepted either way, eight only where the field may carry alpha.
    if (text.size() != 6 && !(allowAlpha && text.size() == 8)) return false;
    out[3] = 1.0f;
    // Each pair of digits is one channel: "ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0,
    // with alpha left at 1. A bad digit returns with `out` partly written, which does no harm
    // because the caller then refuses the file.
    for (size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return true;
}

// The view points into the document and is valid only as long as it. The value must be a string;
// the stored length is used, so a zero character inside the text does not cut it short.
std::string_view textOf(const Json& value) { return {value.GetString(), value.GetStringLength()}; }

/// The member `key` of an object, or null (also for a null value).
const Json* member(const Json& object, const char* key) {
    // FindMember needs a JSON object, so callers check IsObject before they come here.
    const auto it = object.FindMember(key);
    if (it == object.MemberEnd() || it->value.IsNull()) return nullptr;
    return &it->value;
}

/// Null, an empty object or an empty array: a section that holds nothing.
bool isEmpty(const Json& value) {
    // Numbers, booleans and strings count as content, even 0 and "".
    if (value.IsNull()) return true;
    if (value.IsObject()) return value.ObjectEmpty();
    if (value.IsArray()) return value.Empty();
    return false;
}

/// Builds the document from the parser's events, refusing nesting deeper than the limit so
/// that nothing later walks it recursively.
struct DepthLimitedBuilder {
    // The reader sends its events here instead of straight to the document. They are passed on
    // unchanged except where an object or array opens, which is counted first.
    rapidjson::Document& document;
    int depth = 0;
    bool tooDeep = false;

    bool Null() { return document.Null(); }
    bool Bool(bool b) { return document.Bool(b); }
    bool Int(int i) { return document.Int(i); }
    bool Uint(unsigned u) { return document.Uint(u); }
    bool Int64(int64_t i) { return document.Int64(i); }
    bool Uint64(uint64_t u) { return document.Uint64(u); }
    bool Double(double d) { return document.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return document.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return document.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return document.Key(s, n, copy); }
    // enter() comes first, so a level over the limit is not added to the document; returning false
    // makes the reader stop at that point.
    bool StartObject() { return enter() && document.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        --depth;
        return document.EndObject(n);
    }
    bool StartArray() { return enter() && document.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --depth;
        return document.EndArray(n);
    }

    bool enter() {
        // Exactly kMaxDepth open levels are allowed. The flag is needed because the reader reports
        // a stop asked for by its handler as a general parse error, from which run() could not
        // tell the cause.
        if (++depth <= SkeletonJsonReader::kMaxDepth) return true;
        tooDeep = true;
        return false;
    }
};

/// Where a field sits in the file: a chain of stack frames, spelled out only for a message.
struct Where {
    // The parent is a bare pointer, so an enclosing frame must outlive the frames made from it.
    // Readers keep each one as a local or a member while they call further down, and building one
    // copies no text.
    const Where* parent = nullptr;
    std::string_view name;  // a member name; empty for an array element
    size_t index = 0;

    std::string str() const {
        // The outer frames are written first. The frames "bones", index 3 and "parent" give
        // "bones[3].parent": an index attaches directly, a name after a dot.
        std::string head = parent ? parent->str() : std::string();
        if (name.empty()) return head + "[" + std::to_string(index) + "]";
        return head.empty() ? std::string(name) : head + "." + std::string(name);
    }
};

/// A curve as written in the file, before it is tied to the values of the next key.
struct RawCurve {
    // The defaults describe a straight line. The order in `p` is cx1, cy1, cx2, cy2, with x
    // running along time and y along the value.
    CurveSegment::Type type = CurveSegment::Linear;
    bool absolute = false;  // control points in seconds and value units rather than 0..1
    float p[4] = {0.0f, 0.0f, 1.0f, 1.0f};
};

/// The change from one rotation key to the next the short way round, in (-180, 180].
float shortestTurn(float degrees) { return degrees - 360.0f * std::ceil(degrees / 360.0f - 0.5f); }

/// Timelines of the format that this runtime reads past without playing them (named once in
/// the file's warning); any other name is a fault of the file, named with its field.
constexpr const char* kUnplayedSections[] = {"ik", "transform", "path", "deform", "attachments", "physics"};
constexpr const char* kUnplayedBoneTimelines[] = {"inherit"};
constexpr const char* kUnplayedSlotTimelines[] = {"sequence"};

template <size_t N>
bool listed(const char* const (&names)[N], std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

}  // namespace

// The parse of one file; a friend of SkeletonData and Animation so it can fill them in.
class SkeletonJsonParser {
public:
    // file_ keeps a reference to the caller's name, so that string must outlive the parser. The
    // data stays writable here and becomes const for others when it is placed in the result.
    SkeletonJsonParser(const std::string& fileName, std::shared_ptr<const Atlas> atlas)
        : file_(fileName), data_(std::make_shared<SkeletonData>()) {
        data_->fileName_ = fileName;
        data_->atlas_ = std::move(atlas);
    }

    // Each check returns early with only `error` set; the data is attached in the last step, so a
    // half-filled skeleton does not get out.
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
        rapidjson::Document document;
        // The stream reads `text` in place, so the caller's buffer must stay valid during the
        // parse.
        rapidjson::MemoryStream stream(text.data(), text.size());
        rapidjson::Reader reader;
        DepthLimitedBuilder builder{document};
        // Iterative, so that the depth of the text never becomes the depth of the stack.
        constexpr unsigned kFlags = rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag;
        // Populate runs this function and, when it returns true, takes the finished root value
        // that the builder's events left on the document's stack.
        auto parseInto = [&](rapidjson::Document&) { return !reader.Parse<kFlags>(stream, builder).IsError(); };
        document.Populate(parseInto);
        // Tested before HasParseError, because a stop for depth also sets a parse error and would
        // be reported as invalid JSON.
        if (builder.tooDeep) {
            result.error = file_ + ": nested deeper than " + std::to_string(SkeletonJsonReader::kMaxDepth) + " levels";
            return result;
        }
        if (reader.HasParseError()) {
            result.error = file_ + ": not valid JSON: " + rapidjson::GetParseError_En(reader.GetParseErrorCode()) +
                           " (at byte " + std::to_string(reader.GetErrorOffset()) + ")";
            return result;
        }
        // The reader also consumes white space after the root value, so a complete parse ends
        // exactly at the text's size. A two-byte "{}" followed by a zero byte and a letter stops
        // at 2 of 4.
        if (stream.Tell() != text.size()) {
            // The stream reads a zero byte as its end.
            result.error = file_ + ": not valid JSON: a zero byte at byte " + std::to_string(stream.Tell());
            return result;
        }
        bool ok = false;
        try {
            ok = readRoot(document);
        } catch (const std::exception& e) {
            // Only allocation failure can get here; every access below checks its type.
            ok = fail("", std::string("cannot be read: ") + e.what());
        }
        if (!ok) {
            result.error = error_;
            return result;
        }
        result.warning = warning();
        result.data = data_;
        return result;
    }

private:
    // Always returns false, so that a reader can write `return fail(...)` and the refusal travels
    // up through the && chains. The path is spelled out here, at the moment it is needed.
    bool fail(const Where& field, const std::string& what) {
        error_ = file_ + ": field '" + field.str() + "': " + what;
        return false;
    }
    // For places at the top of the file. An empty `field` leaves the field part out of the
    // message.
    bool fail(const char* field, const std::string& what) {
        error_ = *field ? file_ + ": field '" + field + "': " + what : file_ + ": " + what;
        return false;
    }

    /// A fault the file survives: what it concerns is left out and the rest plays. Always true,
    /// so that a reader can return it.
    bool fault(const Where& field, const std::string& what) {
        // Only the first five faults keep their text, but all are counted. With seven faults the
        // warning names five and ends in "; and 2 more".
        if (faults_.size() < kFaultsNamed) faults_.push_back("field '" + field.str() + "': " + what);
        ++faultCount_;
        return true;
    }

    /// One line about everything left out, or "" when nothing was.
    std::string warning() const {
        // skipped_ is a set, so a kind that occurs many times is named once and the names come out
        // sorted, not in file order.
        std::string line;
        if (!skipped_.empty()) {
            line = "skipped what this runtime does not draw or play: ";
            bool first = true;
            for (const std::string& s : skipped_) {
                line += (first ? "" : ", ") + s;
                first = false;
            }
        }
        if (faultCount_ > 0) {
            line += (line.empty() ? "" : "; ") + std::string("left out what it cannot play: ");
            for (size_t i = 0; i < faults_.size(); ++i) line += (i ? "; " : "") + faults_[i];
            if (faultCount_ > faults_.size()) line += "; and " + std::to_string(faultCount_ - faults_.size()) + " more";
        }
        return line.empty() ? line : file_ + ": " + line;
    }

    // --- Field readers: absent fields keep the default, present ones must have the type. ---

    bool number(const Json& obj, const char* key, float& out, const Where& path) {
        // When the field is absent `out` is not touched, so whatever the caller put there is the
        // default.
        const Json* value = member(obj, key);
        if (!value) return true;
        return toFloat(*value, out, Where{&path, key});
    }

    bool toFloat(const Json& value, float& out, const Where& path) {
        if (!value.IsNumber()) return fail(path, "not a number");
        // The range is checked on the double, before narrowing: 1e30 is well inside what a float
        // holds, so the cast cannot overflow to infinity.
        const double d = value.GetDouble();
        if (!std::isfinite(d) || std::fabs(d) > 1e30) return fail(path, "not a finite number in range");
        out = static_cast<float>(d);
        return true;
    }

    bool integer(const Json& obj, const char* key, int& out, const Where& path) {
        float f = static_cast<float>(out);
        if (!number(obj, key, f, path)) return false;
        // 3.0 is accepted and 3.5 is refused. The limit of 1e9 keeps the cast below within the
        // range of an int.
        if (f != std::floor(f) || std::fabs(f) > 1e9f) return fail(Where{&path, key}, "not a whole number in range");
        out = static_cast<int>(f);
        return true;
    }

    bool string(const Json& obj, const char* key, std::string& out, const Where& path, bool required) {
        const Json* value = member(obj, key);
        // A null value counts as absent here, as it does in the other field readers, since
        // member() returns null for both.
        if (!value) return required ? fail(Where{&path, key}, "missing") : true;
        if (!value->IsString()) return fail(Where{&path, key}, "not a string");
        out.assign(value->GetString(), value->GetStringLength());
        return true;
    }

    /// The string member `key` as a view into the document ("" when absent).
    bool name(const Json& obj, const char* key, std::string_view& out, const Where& path, bool required) {
        const Json* value = member(obj, key);
        if (!value) return required ? fail(Where{&path, key}, "missing") : true;
        if (!value->IsString()) return fail(Where{&path, key}, "not a string");
        // Nothing is copied, unlike in string(). This suits names that are only compared or looked
        // up, and it is what lets the index maps use views into the document as keys.
        out = textOf(*value);
        return true;
    }

    bool color(const Json& obj, const char* key, bool allowAlpha, float out[4], const Where& path) {
        const Json* value = member(obj, key);
        // The caller fills `out` with the default colour beforehand, and an absent field leaves it
        // so.
        if (!value) return true;
        if (!value->IsString() || !parseHexColor(textOf(*value), allowAlpha, out)) {
            return fail(Where{&path, key}, allowAlpha ? "not an RRGGBBAA colour" : "not an RRGGBB colour");
        }
        return true;
    }

    // While the bones are still being read, this finds only those already added, which readBones
    // uses to find repeated names and to check parents.
    int boneIndex(std::string_view name) const {
        const auto it = boneIndices_.find(name);
        return it == boneIndices_.end() ? -1 : it->second;
    }
    int slotIndex(std::string_view name) const {
        const auto it = slotIndices_.find(name);
        return it == slotIndices_.end() ? -1 : it->second;
    }

    // --- Sections ---------------------------------------------------------------------------

    bool readRoot(const Json& root) {
        if (!root.IsObject()) return fail("", "the file is not a JSON object");
        // A file without this object, or with something else in its place, has an empty version
        // and is read by the older rules.
        const Json* skel = member(root, "skeleton");
        if (skel && skel->IsObject()) {
            const Where skeleton{nullptr, "skeleton"};
            if (!string(*skel, "spine", data_->version_, skeleton, false)) return false;
            const std::string& v = data_->version_;
            int major = 0;
            // Only the leading digits count: "3.8.99" gives 3 and "4.1" gives 4. Stopping at 1000
            // keeps a long run of digits from overflowing, as the number can reach 9999 at most.
            for (size_t i = 0; i < v.size() && v[i] >= '0' && v[i] <= '9' && major < 1000; ++i)
                major = major * 10 + (v[i] - '0');
            // Has to be settled before the animations are read, because it decides how curves and
            // rotate keys are understood.
            v4_ = major >= 4;
        }
        for (const char* ignored : {"ik", "transform", "path", "physics"}) {
            // An empty section is passed over silently, so a file that merely lists the heading
            // causes no warning.
            const Json* section = member(root, ignored);
            if (section && !isEmpty(*section)) skipped_.insert(std::string(ignored) + " constraints");
        }
        // The order matters: slots look up bones, skins look up slots, and animations look up
        // bones, slots and events. The && stops at the first section that fails, so its message is
        // the one kept.
        return readBones(root) && readSlots(root) && readSkins(root) && readEvents(root) && readAnimations(root);
    }

    bool readBones(const Json& root) {
        // Looked up directly and not through member(), so that a null here is reported as "not an
        // array" and not as "missing".
        const auto it = root.FindMember("bones");
        if (it == root.MemberEnd()) return fail("bones", "missing");
        const Json& bones = it->value;
        if (!bones.IsArray()) return fail("bones", "not an array");
        // Checked before reserve, so the size of the file's list cannot ask for more memory than
        // the limit allows.
        if (bones.Size() > SkeletonJsonReader::kMaxBones) return fail("bones", "more than 10000 bones");
        data_->bones_.reserve(bones.Size());
        for (rapidjson::SizeType i = 0; i < bones.Size(); ++i) {
            const Json& b = bones[i];
            const Where path{&kBonesField, {}, i};
            if (!b.IsObject()) return fail(path, "not an object");
            BoneData bone;
            std::string_view boneName, parent;
            if (!name(b, "name", boneName, path, true)) return false;
            // Names must be unique because parents, slots and timelines refer to bones by name
            // alone.
            if (boneIndex(boneName) >= 0)
                return fail(Where{&path, "name"}, "'" + std::string(boneName) + "' appears twice");
            bone.name = std::string(boneName);
            if (!name(b, "parent", parent, path, false)) return false;
            // Presence is tested, not the text: an empty "parent" string is looked up as a name
            // like any other and does not quietly make the bone a root.
            if (member(b, "parent")) {
                // The bone itself is not in the map yet, so it can be neither its own parent nor
                // part of a loop. Skeleton::updateWorldTransform relies on this order.
                bone.parent = boneIndex(parent);
                if (bone.parent < 0)
                    return fail(Where{&path, "parent"}, "no earlier bone named '" + std::string(parent) + "'");
            }
            if (!number(b, "length", bone.length, path) || !number(b, "x", bone.x, path) ||
                !number(b, "y", bone.y, path) || !number(b, "rotation", bone.rotation, path) ||
                !number(b, "scaleX", bone.scaleX, path) || !number(b, "scaleY", bone.scaleY, path) ||
                !number(b, "shearX", bone.shearX, path) || !number(b, "shearY", bone.shearY, path)) {
                return false;
            }
            std::string_view mode = "normal";
            // Both spellings of the field are accepted. An absent one leaves `mode` alone, so
            // "normal" stands when neither is given and "inherit" wins when both are.
            if (!name(b, "transform", mode, path, false) || !name(b, "inherit", mode, path, false)) return false;
            static constexpr std::pair<std::string_view, BoneTransformMode> kModes[] = {
                {"normal", BoneTransformMode::Normal},
                {"onlyTranslation", BoneTransformMode::OnlyTranslation},
                {"noRotationOrReflection", BoneTransformMode::NoRotationOrReflection},
                {"noScale", BoneTransformMode::NoScale},
                {"noScaleOrReflection", BoneTransformMode::NoScaleOrReflection}};
            const auto known =
                std::find_if(std::begin(kModes), std::end(kModes), [mode](const auto& m) { return m.first == mode; });
            if (known == std::end(kModes))
                return fail(Where{&path, "transform"}, "unknown mode '" + std::string(mode) + "'");
            bone.transformMode = known->second;
            // The key is the view into the document, not bone.name, which is moved away on the
            // next line. The size before the push is the index the bone will get.
            boneIndices_.emplace(boneName, static_cast<int>(data_->bones_.size()));
            data_->bones_.push_back(std::move(bone));
        }
        return true;
    }

    bool readSlots(const Json& root) {
        // Unlike bones, slots may be absent; the skeleton then has nothing to draw.
        const Json* slots = member(root, "slots");
        if (!slots) return true;
        if (!slots->IsArray()) return fail("slots", "not an array");
        if (slots->Size() > SkeletonJsonReader::kMaxSlots) return fail("slots", "more than 10000 slots");
        data_->slots_.reserve(slots->Size());
        for (rapidjson::SizeType i = 0; i < slots->Size(); ++i) {
            const Json& s = (*slots)[i];
            const Where path{&kSlotsField, {}, i};
            if (!s.IsObject()) return fail(path, "not an object");
            SlotData slot;
            std::string_view slotName, bone;
            if (!name(s, "name", slotName, path, true)) return false;
            if (slotIndex(slotName) >= 0)
                return fail(Where{&path, "name"}, "'" + std::string(slotName) + "' appears twice");
            slot.name = std::string(slotName);
            if (!name(s, "bone", bone, path, true)) return false;
            // The position in this list is the slot's index and also its place in the setup
            // drawing order.
            slot.bone = boneIndex(bone);
            if (slot.bone < 0) return fail(Where{&path, "bone"}, "no bone named '" + std::string(bone) + "'");
            float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            if (!color(s, "color", true, c, path)) return false;
            slot.color = Color4F{c[0], c[1], c[2], c[3]};
            // hasDarkColor records that the field was there, so a slot with an explicit black can
            // be told from one with no dark colour at all.
            if (member(s, "dark")) {
                float dark[4] = {0.0f, 0.0f, 0.0f, 1.0f};
                if (!color(s, "dark", false, dark, path)) return false;
                slot.darkColor = Color4F{dark[0], dark[1], dark[2], 1.0f};
                slot.hasDarkColor = true;
            }
            // Not checked against the skins, which are read later. A name that no skin knows turns
            // into -1 when the skeleton looks it up, and the slot shows nothing.
            if (!string(s, "attachment", slot.attachmentName, path, false)) return false;
            std::string_view blend = "normal";
            if (!name(s, "blend", blend, path, false)) return false;
            if (blend == "normal")
                slot.blend = SlotBlendMode::Normal;
            else if (blend == "additive")
                slot.blend = SlotBlendMode::Additive;
            else if (blend == "multiply")
                slot.blend = SlotBlendMode::Multiply;
            else if (blend == "screen")
                slot.blend = SlotBlendMode::Screen;
            else
                return fail(Where{&path, "blend"}, "unknown blend mode '" + std::string(blend) + "'");
            slotIndices_.emplace(slotName, static_cast<int>(data_->slots_.size()));
            data_->slots_.push_back(std::move(slot));
        }
        return true;
    }

    bool readSkins(const Json& root) {
        const Json* skins = member(root, "skins");
        // Stands in for an absent "attachments" object, so that a skin without pictures is still
        // recorded and can be chosen by name.
        static const Json kEmpty(rapidjson::kObjectType);
        // Two layouts are read: an array of objects that each carry a "name" and "attachments",
        // and an object whose member names are the skin names. Both end in readSkin.
        if (skins && skins->IsArray()) {
            for (rapidjson::SizeType i = 0; i < skins->Size(); ++i) {
                const Json& s = (*skins)[i];
                const Where path{&kSkinsField, {}, i};
                if (!s.IsObject()) return fail(path, "not an object");
                std::string skinName;
                if (!string(s, "name", skinName, path, true)) return false;
                const Json* att = member(s, "attachments");
                const Where attachments{&path, "attachments"};
                if (!readSkin(skinName, att ? *att : kEmpty, attachments)) return false;
                // What else a skin may bring is not played; one common entry in the warning covers
                // all five kinds.
                for (const char* extra : {"bones", "ik", "transform", "path", "physics"}) {
                    const Json* section = member(s, extra);
                    if (section && !isEmpty(*section)) skipped_.insert("skin bones and constraints");
                }
            }
        } else if (skins && skins->IsObject()) {
            for (const auto& s : skins->GetObject()) {
                const Where path{&kSkinsField, textOf(s.name)};
                if (!readSkin(std::string(textOf(s.name)), s.value, path)) return false;
            }
        } else if (skins) {
            return fail("skins", "neither an array nor an object");
        }
        // Done after the last skin, since "default" may stand anywhere in the list. It is -1 when
        // the file has no such skin.
        data_->defaultSkin_ = data_->findSkin("default");
        return true;
    }

    // The skin joins the list only after all its slots have been read, so the duplicate check does
    // not meet the skin itself.
    bool readSkin(const std::string& skinName, const Json& slots, const Where& path) {
        if (!slots.IsObject()) return fail(path, "not an object");
        if (data_->findSkin(skinName) >= 0) return fail(path, "skin '" + skinName + "' appears twice");
        if (data_->skins_.size() >= SkeletonJsonReader::kMaxSkins) return fail(path, "more than 1000 skins");
        Skin skin;
        skin.name = skinName;
        for (const auto& s : slots.GetObject()) {
            const std::string_view slotName = textOf(s.name);
            const Where slotPath{&path, slotName};
            const int slot = slotIndex(slotName);
            // An unknown slot refuses the whole file; it is not treated as something to leave out.
            if (slot < 0) return fail(slotPath, "no slot named '" + std::string(slotName) + "'");
            if (!s.value.IsObject()) return fail(slotPath, "not an object");
            for (const auto& a : s.value.GetObject()) {
                const std::string key(textOf(a.name));
                const Where attPath{&slotPath, textOf(a.name)};
                if (!a.value.IsObject()) return fail(attPath, "not an object");
                // An attachment without a type is a region.
                std::string type = "region";
                if (!string(a.value, "type", type, attPath, false)) return false;
                // Other kinds get no entry in the skin, so looking one up by name finds nothing
                // here and the slot stays empty. The warning names each kind once.
                if (type != "region") {
                    skipped_.insert(type + " attachments");
                    continue;
                }
                if (data_->attachments_.size() >= SkeletonJsonReader::kMaxAttachments)
                    return fail(attPath, "too many attachments");
                int index = -1;
                if (!readRegion(key, a.value, attPath, index)) return false;
                // The slot is part of the key, so two slots can each have an attachment called
                // "head" without clashing.
                skin.attachments[Skin::attachmentKey(slot, key)] = index;
            }
        }
        data_->skins_.push_back(std::move(skin));
        return true;
    }

    bool readRegion(const std::string& key, const Json& a, const Where& path, int& index) {
        RegionAttachment att;
        att.name = key;
        // The atlas region is chosen in steps: the key under the slot, replaced by "name" if
        // given, replaced by "path" if given and not empty. With key "head" and path "puppy/head"
        // the region is "puppy/head", while att.name stays "head", the name that lookups use.
        std::string name = key;
        if (!string(a, "name", name, path, false)) return false;
        att.path = name;
        if (!string(a, "path", att.path, path, false)) return false;
        if (att.path.empty()) att.path = name;
        att.region = data_->atlas_->findRegionIndex(att.path);
        const AtlasRegion* region =
            att.region >= 0 ? &data_->atlas_->regions()[static_cast<size_t>(att.region)] : nullptr;
        // Only the first attachment without a region is named. The path is part of the text, so
        // naming each would add one entry per picture. Such an attachment is still stored, with
        // region -1, and computeQuad then returns false for it.
        if (!region && missingRegions_++ == 0) {
            skipped_.insert("attachments without an atlas region (first: '" + att.path + "')");
        }
        // The untrimmed size of the picture serves as the default, so this must come before
        // "width" and "height" are read over it.
        if (region) {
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
        // Needs the final size, scale and position, so it comes after all the fields.
        computeOffsets(att, region);
        index = static_cast<int>(data_->attachments_.size());
        data_->attachments_.push_back(std::move(att));
        return true;
    }

    static void computeOffsets(RegionAttachment& att, const AtlasRegion* region) {
        // The quad is width × height centred on (x, y); a trimmed picture covers only the part
        // of it that its offset and packed size give within the original size.
        float x0 = -att.width * 0.5f * att.scaleX, y0 = -att.height * 0.5f * att.scaleY;
        // Without trimming the quad is symmetric about its centre. A negative scale swaps the
        // sides here, which mirrors the picture.
        float x1 = -x0, y1 = -y0;
        // A region of unknown original size keeps the full quad; dividing by that size would not
        // work.
        if (region && region->originalWidth > 0 && region->originalHeight > 0) {
            // Skeleton units per picture pixel. Example: a 100 × 50 quad for a 100 × 50 original
            // at scale 1, with offset (10, 5) and a packed size of 60 × 40, runs from (-50 + 10,
            // -25 + 5) = (-40, -20) to (20, 20).
            const float sx = att.width / static_cast<float>(region->originalWidth) * att.scaleX;
            const float sy = att.height / static_cast<float>(region->originalHeight) * att.scaleY;
            x0 += static_cast<float>(region->offsetX) * sx;
            y0 += static_cast<float>(region->offsetY) * sy;
            x1 = x0 + static_cast<float>(region->width) * sx;
            y1 = y0 + static_cast<float>(region->height) * sy;
        }
        // The scale is already in the corners, so the order is scale, then turn, then move to (x,
        // y). Turning first would skew a quad whose two scales differ.
        const float cs = std::cos(att.rotation * kDegToRad), sn = std::sin(att.rotation * kDegToRad);
        // The same corner order as AtlasRegion::computeUVs, so that corner i of the quad takes
        // texture coordinate i.
        const float corners[8] = {x0, y0, x1, y0, x0, y1, x1, y1};
        for (int i = 0; i < 4; ++i) {
            const float px = corners[2 * i], py = corners[2 * i + 1];
            att.offsets[2 * i] = px * cs - py * sn + att.x;
            att.offsets[2 * i + 1] = px * sn + py * cs + att.y;
        }
    }

    // --- Events -----------------------------------------------------------------------------

    bool readEvents(const Json& root) {
        const Json* events = member(root, "events");
        if (!events) return true;
        if (!events->IsObject()) return fail("events", "not an object");
        const Where eventsPath{nullptr, "events"};
        for (const auto& e : events->GetObject()) {
            const Where path{&eventsPath, textOf(e.name)};
            if (!e.value.IsObject()) return fail(path, "not an object");
            EventData event;
            event.name = std::string(textOf(e.name));
            // Keys refer to events by name, so a second declaration would make the reference
            // ambiguous.
            if (eventIndices_.count(textOf(e.name))) return fail(path, "declared twice");
            // Fields left out keep EventData's own initial values. What is stored here becomes the
            // default for each key that fires the event.
            if (!integer(e.value, "int", event.intValue, path) || !number(e.value, "float", event.floatValue, path) ||
                !string(e.value, "string", event.stringValue, path, false)) {
                return false;
            }
            eventIndices_.emplace(textOf(e.name), static_cast<int>(data_->events_.size()));
            data_->events_.push_back(std::move(event));
        }
        return true;
    }

    // --- Animations -------------------------------------------------------------------------

    bool readAnimations(const Json& root) {
        const Json* animations = member(root, "animations");
        if (!animations) return true;
        if (!animations->IsObject()) return fail("animations", "not an object");
        // Checked before reserve, for the same reason as in readBones.
        if (animations->MemberCount() > SkeletonJsonReader::kMaxAnimations)
            return fail("animations", "too many animations");
        data_->animations_.reserve(animations->MemberCount());
        for (const auto& a : animations->GetObject()) {
            Animation animation;
            animation.name_ = std::string(textOf(a.name));
            const Where path{&kAnimationsField, textOf(a.name)};
            if (!readAnimation(animation, a.value, path)) return false;
            data_->animations_.push_back(std::move(animation));
        }
        return true;
    }

    /// The largest "time" of any key below `value`, whatever kind of timeline holds it.
    static float largestKeyTime(const Json& value) {
        // Starts at 0, so an animation without keys lasts 0 seconds. The recursion goes no deeper
        // than the document, which the builder has limited.
        float best = 0.0f;
        if (value.IsArray()) {
            for (const Json& element : value.GetArray()) {
                if (element.IsObject()) {
                    const auto t = element.FindMember("time");
                    // A time of the wrong type is passed over without a message; the timeline
                    // readers report it if the timeline is one they play.
                    if (t != element.MemberEnd() && t->value.IsNumber()) {
                        const double d = t->value.GetDouble();
                        if (std::isfinite(d) && d > static_cast<double>(best) && d < 1e30) best = static_cast<float>(d);
                    }
                }
                if (element.IsObject() || element.IsArray()) best = std::max(best, largestKeyTime(element));
            }
        } else if (value.IsObject()) {
            for (const auto& m : value.GetObject()) {
                if (m.value.IsObject() || m.value.IsArray()) best = std::max(best, largestKeyTime(m.value));
            }
        }
        return best;
    }

    bool readAnimation(Animation& animation, const Json& a, const Where& path) {
        if (!a.IsObject()) return fail(path, "not an object");
        // Taken over the whole animation, including timelines that are not played. If the bone
        // keys end at 0.5 and an unplayed timeline ends at 1.2, the animation lasts 1.2 seconds,
        // as the file intends it.
        animation.duration_ = largestKeyTime(a);
        for (const auto& section : a.GetObject()) {
            const std::string_view sectionName = textOf(section.name);
            const Where sectionPath{&path, sectionName};
            bool ok = true;
            if (sectionName == "bones") {
                ok = readBoneTimelines(animation, section.value, sectionPath);
            } else if (sectionName == "slots") {
                ok = readSlotTimelines(animation, section.value, sectionPath);
            } else if (sectionName == "drawOrder" || sectionName == "draworder") {
                ok = readDrawOrderTimeline(animation, section.value, sectionPath);
            } else if (sectionName == "events") {
                ok = readEventTimeline(animation, section.value, sectionPath);
            } else if (isEmpty(section.value)) {
                continue;
            } else if (listed(kUnplayedSections, sectionName)) {
                skipped_.insert(std::string(sectionName) + " timelines");
            } else {
                fault(sectionPath, "not a kind of timeline");
            }
            if (!ok) return false;
        }
        return true;
    }

    struct ChannelSpec {
        // One value of a numeric timeline: which property it drives, where a key holds it, and
        // what a key that omits it means. Scales default to 1 and the rest of the bone channels to
        // 0.
        TimelineProperty property;
        const char* field;     // the key's member holding the value
        const char* altField;  // accepted as well (4.x rotate keys may say "angle")
        float defaultValue;
    };

    /// A key member holding colour channels: "RRGGBBAA" (4) or "RRGGBB" (3).
    struct ColorField {
        const char* field;
        bool alpha;
        // Alpha is not covered by this: it starts at 1 in readCurveTimeline whatever this says.
        float absent;  // the channels' value when the key leaves the field out
    };

    /// The value fields of a bone timeline's keys; empty for a kind this reader does not know.
    std::vector<ChannelSpec> boneTimelineChannels(std::string_view type) const {
        using P = TimelineProperty;
        struct Kind {
            const char* type;
            // How many of the two channels are in use. The second is left blank for the
            // single-value kinds and must not be read.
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
            std::vector<ChannelSpec> channels(kind.channels, kind.channels + kind.count);
            // The first field wins when a key has both, because the second is read only when the
            // first is absent.
            if (v4_ && type == "rotate") std::swap(channels[0].field, channels[0].altField);
            return channels;
        }
        // Callers take an empty list as "unknown kind", which works because each known kind has at
        // least one channel.
        return {};
    }

    /// Walks a section of timelines keyed by bone or slot name ("bones", "slots"), handing each
    /// timeline to `readTimeline(index, type, keys, path)`; a name that is not the file's refuses it.
    template <typename ReadTimeline>
    bool readTargets(const Json& section, const Where& path, const char* kind,
                     const std::unordered_map<std::string_view, int>& indices, ReadTimeline&& readTimeline) {
        if (!section.IsObject()) return fail(path, "not an object");
        for (const auto& target : section.GetObject()) {
            const std::string_view targetName = textOf(target.name);
            const Where targetPath{&path, targetName};
            // The map gives the index that the timeline will carry, so no name has to be compared
            // during playback.
            const auto index = indices.find(targetName);
            if (index == indices.end())
                return fail(targetPath, std::string("no ") + kind + " named '" + std::string(targetName) + "'");
            if (!target.value.IsObject()) return fail(targetPath, "not an object");
            for (const auto& t : target.value.GetObject()) {
                const std::string_view type = textOf(t.name);
                // The path made in this call lives until the call returns, which is as long as the
                // callback may use it.
                if (!readTimeline(index->second, type, t.value, Where{&targetPath, type})) return false;
            }
        }
        return true;
    }

    bool readBoneTimelines(Animation& animation, const Json& bones, const Where& path) {
        return readTargets(bones, path, "bone", boneIndices_,
                           [&](int bone, std::string_view type, const Json& keys, const Where& tPath) {
                               // Bone timelines hold plain numbers, so the list of colour fields
                               // handed on is empty.
                               const std::vector<ChannelSpec> channels = boneTimelineChannels(type);
                               if (!channels.empty())
                                   return readCurveTimeline(animation, bone, channels, {}, keys, tPath);
                               if (listed(kUnplayedBoneTimelines, type))
                                   skipped_.insert("bone timelines '" + std::string(type) + "'");
                               else
                                   fault(tPath, "not a kind of bone timeline");
                               return true;
                           });
    }

    bool readSlotTimelines(Animation& animation, const Json& slots, const Where& path) {
        using P = TimelineProperty;
        // The order must match the order in which readCurveTimeline appends colour channels: the
        // light colour's four, then the dark colour's three. The field names are null because
        // colour keys are read through ColorField. The two shorter lists are the first four and
        // first three of these.
        static const std::vector<ChannelSpec> kLight = {
            {P::Red, nullptr, nullptr, 1.0f},     {P::Green, nullptr, nullptr, 1.0f},
            {P::Blue, nullptr, nullptr, 1.0f},    {P::Alpha, nullptr, nullptr, 1.0f},
            {P::DarkRed, nullptr, nullptr, 0.0f}, {P::DarkGreen, nullptr, nullptr, 0.0f},
            {P::DarkBlue, nullptr, nullptr, 0.0f}};
        static const std::vector<ChannelSpec> kRgba(kLight.begin(), kLight.begin() + 4);
        static const std::vector<ChannelSpec> kRgb(kLight.begin(), kLight.begin() + 3);
        return readTargets(
            slots, path, "slot", slotIndices_,
            [&](int slot, std::string_view type, const Json& keys, const Where& tPath) {
                if (type == "attachment") return readAttachmentTimeline(animation, slot, keys, tPath);
                // Two names for the same four-channel timeline, red, green, blue and alpha, read
                // from one "color" string.
                if (type == "color" || type == "rgba")
                    return readCurveTimeline(animation, slot, kRgba, {{"color", true, 1.0f}}, keys, tPath);
                if (type == "twoColor") {
                    return readCurveTimeline(animation, slot, kLight, {{"light", true, 1.0f}, {"dark", false, 0.0f}},
                                             keys, tPath);
                }
                // Only the dark half is dropped, and the warning says so; the light colour is
                // still played by the branches below.
                if (type == "rgba2" || type == "rgb2") skipped_.insert("two-colour tint of 4.x files");
                if (type == "rgba2")
                    return readCurveTimeline(animation, slot, kRgba, {{"light", true, 1.0f}}, keys, tPath);
                // Three channels only, so this timeline does not key the slot's alpha. Its strings
                // must have exactly six digits.
                if (type == "rgb" || type == "rgb2") {
                    return readCurveTimeline(animation, slot, kRgb, {{type == "rgb" ? "color" : "light", false, 1.0f}},
                                             keys, tPath);
                }
                if (type == "alpha")
                    return readCurveTimeline(animation, slot, {{P::Alpha, "value", nullptr, 1.0f}}, {}, keys, tPath);
                if (listed(kUnplayedSlotTimelines, type))
                    skipped_.insert("slot timelines '" + std::string(type) + "'");
                else
                    fault(tPath, "not a kind of slot timeline");
                return true;
            });
    }

    bool countKeys(size_t n, const Where& path) {
        // The count runs over the whole file, not one timeline: 60000 keys in one and 50000 in
        // another are refused together.
        keyCount_ += n;
        if (keyCount_ > SkeletonJsonReader::kMaxKeys) return fail(path, "more than 100000 keys in the file");
        return true;
    }

    /// What became of a timeline's keys.
    enum class Keys { Read, LeftOut, Refused };

    /// Walks a timeline's keys in order, checking each one's time, and hands each to
    /// `readKey(key, index, time, path)` (false: the file is refused). Keys out of time order
    /// leave the whole timeline out.
    template <typename ReadKey>
    Keys readKeys(const Json& keys, const Where& path, ReadKey&& readKey) {
        if (!keys.IsArray()) {
            fail(path, "not an array of keys");
            return Keys::Refused;
        }
        if (!countKeys(keys.Size(), path)) return Keys::Refused;
        // Starting at 0 lets the first key stand at any time that is not negative.
        float previous = 0.0f;
        for (rapidjson::SizeType i = 0; i < keys.Size(); ++i) {
            const Json& key = keys[i];
            const Where kPath{&path, {}, i};
            float time = 0.0f;
            if (!key.IsObject()) {
                fail(kPath, "not an object");
                return Keys::Refused;
            }
            if (!number(key, "time", time, kPath)) return Keys::Refused;
            // Tested before the order, since a negative first time would also be earlier than
            // `previous` and would pass as the milder fault.
            if (time < 0.0f) {
                fail(Where{&kPath, "time"}, "negative");
                return Keys::Refused;
            }
            // Equal times are allowed: 0.5 then 0.5 is kept, 0.5 then 0.4 is not.
            if (time < previous) {
                fault(Where{&kPath, "time"}, "earlier than the key before it (timeline left out)");
                // The walk ends here with the earlier keys already handed over, so callers gather
                // keys in a local and keep them only when the answer is Read.
                return Keys::LeftOut;
            }
            previous = time;
            if (!readKey(key, static_cast<size_t>(i), time, kPath)) return Keys::Refused;
        }
        return Keys::Read;
    }

    bool readCurve(const Json& key, size_t channels, RawCurve* out, const Where& path) {
        const Json* it = member(key, "curve");
        // Each channel starts as a straight line, which is what a key without a curve means.
        for (size_t c = 0; c < channels; ++c) out[c] = RawCurve{};
        if (!it) return true;
        const Where cPath{&path, "curve"};
        if (it->IsString()) {
            const std::string_view s = textOf(*it);
            if (s == "stepped") {
                // A word applies to all the channels of the key.
                for (size_t c = 0; c < channels; ++c) out[c].type = CurveSegment::Stepped;
                return true;
            }
            if (s == "linear") return true;
            return fail(cPath, "unknown curve '" + std::string(s) + "'");
        }
        RawCurve curve;
        // 4.x curves are solved exactly, older ones use the sampled kind; this decides below how
        // the control points are stored.
        curve.type = v4_ ? CurveSegment::Bezier : CurveSegment::SampledBezier;
        // The missing ones of c2, c3 and c4 keep 0, 1 and 1, so a lone 0.25 gives the points
        // (0.25, 0) and (1, 1). These stay fractions in a 4.x file too, as `absolute` is not set
        // on this path.
        if (it->IsNumber()) {
            // cx1 in "curve", then cy1, cx2, cy2 in c2, c3, c4, all as fractions.
            if (!toFloat(*it, curve.p[0], cPath) || !number(key, "c2", curve.p[1], path) ||
                !number(key, "c3", curve.p[2], path) || !number(key, "c4", curve.p[3], path)) {
                return false;
            }
            for (size_t c = 0; c < channels; ++c) out[c] = curve;
            return true;
        }
        if (!it->IsArray()) return fail(cPath, "neither \"stepped\", a number nor an array");
        const size_t n = it->Size();
        // Older files give one normalised curve; 4.x files give four absolute numbers per channel.
        const bool perChannel = v4_ && n == 4 * channels;
        if (n != 4 && !perChannel) return fail(cPath, "needs 4 numbers" + std::string(v4_ ? " per channel" : ""));
        for (size_t c = 0; c < channels; ++c) {
            RawCurve rc = curve;
            rc.absolute = v4_;
            for (size_t k = 0; k < 4; ++k) {
                // For the second of two channels, the third number is at 4 * 1 + 2 = 6; in the
                // shared form it is at 2.
                const size_t index = perChannel ? 4 * c + k : k;
                if (!toFloat((*it)[static_cast<rapidjson::SizeType>(index)], rc.p[k], Where{&cPath, {}, index}))
                    return false;
            }
            out[c] = rc;
        }
        return true;
    }

    bool readCurveTimeline(Animation& animation, int target, const std::vector<ChannelSpec>& channels,
                           const std::vector<ColorField>& colorFields, const Json& keys, const Where& path) {
        // An empty timeline is dropped without a word. This also guarantees a first value for the
        // rotation code below.
        if (keys.IsArray() && keys.Empty()) return true;
        CurveTimeline timeline;
        timeline.target = target;
        timeline.channels = static_cast<uint8_t>(channels.size());
        // A channel keeps its place in the list throughout: properties, values, raw curves and
        // finished curves are all laid out in this order.
        for (size_t c = 0; c < channels.size(); ++c) timeline.properties[c] = channels[c].property;
        const size_t ch = channels.size();
        // A value that is not an array gives 0 here and is reported by readKeys.
        const size_t n = keys.IsArray() ? keys.Size() : 0;
        // One row per key with one curve per channel. The curves wait here because tying one to
        // its values needs the next key, which has not been read yet.
        std::vector<RawCurve> raw(n * ch);
        timeline.times.reserve(n);
        timeline.values.reserve(n * ch);
        const Keys read = readKeys(keys, path, [&](const Json& key, size_t i, float time, const Where& kPath) {
            timeline.times.push_back(time);
            if (!colorFields.empty()) {
                for (const ColorField& field : colorFields) {
                    float c[4] = {field.absent, field.absent, field.absent, 1.0f};
                    if (!color(key, field.field, field.alpha, c, kPath)) return false;
                    // The channels appended by all the colour fields together must equal `ch`, or
                    // later keys would be read at the wrong place; light and dark give 4 + 3 = 7.
                    timeline.values.insert(timeline.values.end(), c, c + (field.alpha ? 4 : 3));
                }
            } else {
                for (const ChannelSpec& s : channels) {
                    float v = s.defaultValue;
                    if (!number(key, s.field, v, kPath)) return false;
                    // The second field is tried only when the first is absent. If neither is
                    // there, the default stands.
                    if (s.altField && !member(key, s.field) && !number(key, s.altField, v, kPath)) return false;
                    timeline.values.push_back(v);
                }
            }
            return readCurve(key, ch, &raw[i * ch], kPath);
        });
        // A timeline left out is no failure of the file, so it returns true and is simply not
        // added. Only a refusal returns false.
        if (read != Keys::Read) return read == Keys::LeftOut;
        if (!v4_ && timeline.properties[0] == TimelineProperty::Rotate) {
            // These files turn each bone the short way from key to key: the keys are unwound
            // here so that the interpolation between them never goes the long way round.
            float unwound = timeline.values[0], before = timeline.values[0];
            for (size_t i = 1; i < n; ++i) {
                const float written = timeline.values[i];
                // Example: written angles 350, 10, 30 become 350, 370, 390. From 350 to 10 the
                // difference is -340, which shortestTurn makes +20. The comparison is between
                // angles as written, and the turns add up, so values may pass 360. A rotate
                // timeline has one channel, so entry i belongs to key i.
                unwound += shortestTurn(written - before);
                before = written;
                timeline.values[i] = unwound;
            }
        }
        // Tie each curve to the values of its two keys.
        timeline.curves.resize(raw.size());
        for (size_t i = 0; i < n; ++i) {
            for (size_t c = 0; c < ch; ++c) {
                const RawCurve& r = raw[i * ch + c];
                CurveSegment& seg = timeline.curves[i * ch + c];
                seg.type = r.type;
                // Straight and stepped segments need no control points.
                if (r.type != CurveSegment::Bezier && r.type != CurveSegment::SampledBezier) continue;
                // The last key has no next one to bend towards.
                if (i + 1 == n) {
                    seg.type = CurveSegment::Linear;
                    continue;
                }
                const float t0 = timeline.times[i], t1 = timeline.times[i + 1];
                const float v0 = timeline.values[i * ch + c], v1 = timeline.values[(i + 1) * ch + c];
                if (r.absolute) {
                    // Two keys at the same time leave no interval, and the division below would be
                    // by zero.
                    if (t1 <= t0) {
                        seg.type = CurveSegment::Linear;
                        continue;
                    }
                    // Time becomes a fraction of the interval while the value stays in its own
                    // units: with keys at 1 and 3 seconds, a control point at 1.5 becomes 0.25.
                    seg.cx1 = (r.p[0] - t0) / (t1 - t0);
                    seg.cy1 = r.p[1];
                    seg.cx2 = (r.p[2] - t0) / (t1 - t0);
                    seg.cy2 = r.p[3];
                } else {
                    // Sampled curves stay normalised; exact ones are solved in the value's units.
                    const bool sampled = r.type == CurveSegment::SampledBezier;
                    seg.cx1 = r.p[0];
                    // Example for the exact kind: between the values 10 and 30, a fraction of 0.5
                    // becomes 10 + 0.5 * 20 = 20.
                    seg.cy1 = sampled ? r.p[1] : v0 + r.p[1] * (v1 - v0);
                    seg.cx2 = r.p[2];
                    seg.cy2 = sampled ? r.p[3] : v0 + r.p[3] * (v1 - v0);
                }
                // Control points outside the key interval would make time run backwards.
                seg.cx1 = std::clamp(seg.cx1, 0.0f, 1.0f);
                seg.cx2 = std::clamp(seg.cx2, 0.0f, 1.0f);
                // Called last, when the type and all four control values are final.
                seg.prepare();
            }
        }
        animation.curveTimelines_.push_back(std::move(timeline));
        return true;
    }

    bool readAttachmentTimeline(Animation& animation, int slot, const Json& keys, const Where& path) {
        AttachmentTimeline timeline;
        timeline.slot = slot;
        const Keys read = readKeys(keys, path, [&](const Json& key, size_t, float time, const Where& kPath) {
            std::string attachment;
            // A key without a name, or with null, stores "", which shows nothing in the slot from
            // that time on. Names are not checked against the skins here.
            if (!string(key, "name", attachment, kPath, false)) return false;
            timeline.times.push_back(time);
            timeline.names.push_back(std::move(attachment));
            return true;
        });
        // Nothing is added for a timeline left out or without keys, so a stored attachment
        // timeline has at least one key.
        if (read == Keys::Read && !timeline.times.empty())
            animation.attachmentTimelines_.push_back(std::move(timeline));
        return read != Keys::Refused;
    }

    /// Each key lists the slots that move, by how many places from their setup index; the
    /// others fill the places left in setup order. A key that cannot be laid out is left out.
    bool readDrawOrderTimeline(Animation& animation, const Json& keys, const Where& path) {
        DrawOrderTimeline timeline;
        const int slotCount = static_cast<int>(data_->slots_.size());
        const Keys read = readKeys(keys, path, [&](const Json& key, size_t, float time, const Where& kPath) {
            std::vector<int> order;
            bool laidOut = true;
            if (!readDrawOrder(key, slotCount, order, laidOut, kPath)) return false;
            // Times and orders grow together, so entry i of one belongs to entry i of the other. A
            // key that cannot be laid out adds to neither, and the keys around it stay.
            if (laidOut) {
                timeline.times.push_back(time);
                timeline.orders.push_back(std::move(order));
            }
            return true;
        });
        // An animation holds one draw order timeline, so this is an assignment and not an addition
        // to a list.
        if (read == Keys::Read && !timeline.times.empty()) animation.drawOrder_ = std::move(timeline);
        return read != Keys::Refused;
    }

    bool readDrawOrder(const Json& key, int slotCount, std::vector<int>& order, bool& laidOut, const Where& path) {
        const Json* offsets = member(key, "offsets");
        // The order is left empty, which Skeleton::setDrawOrder takes as the setup order.
        if (!offsets) return true;  // the setup order
        const Where oPath{&path, "offsets"};
        if (!offsets->IsArray()) return fail(oPath, "not an array");
        // -1 marks a place that is still free, and `moved` marks the slots already placed. The two
        // differ because one is indexed by place and the other by slot.
        order.assign(static_cast<size_t>(slotCount), -1);
        std::vector<bool> moved(static_cast<size_t>(slotCount), false);
        for (rapidjson::SizeType j = 0; j < offsets->Size(); ++j) {
            const Json& entry = (*offsets)[j];
            const Where ePath{&oPath, {}, j};
            if (!entry.IsObject()) return fail(ePath, "not an object");
            std::string_view slotName;
            int offset = 0;
            if (!name(entry, "slot", slotName, ePath, true) || !integer(entry, "offset", offset, ePath)) return false;
            const int slot = slotIndex(slotName);
            if (slot < 0) {
                // fault() returns true, so laidOut becomes false, while the return value still
                // says that the file itself is acceptable.
                laidOut = !fault(Where{&ePath, "slot"}, "no slot named '" + std::string(slotName) + "' (key left out)");
                return true;
            }
            // integer() has limited the offset to 1e9 either way and slots are capped in number,
            // so the sum fits an int.
            const int place = slot + offset;
            if (place < 0 || place >= slotCount) {
                laidOut = !fault(Where{&ePath, "offset"},
                                 "moves slot '" + std::string(slotName) + "' past the slot list (key left out)");
                return true;
            }
            // Catches both a slot listed twice and two slots sent to one place. Either would leave
            // a slot drawn twice or not at all.
            if (moved[static_cast<size_t>(slot)] || order[static_cast<size_t>(place)] >= 0) {
                laidOut = !fault(ePath,
                                 "slot '" + std::string(slotName) + "' meets another in the same place (key left out)");
                return true;
            }
            moved[static_cast<size_t>(slot)] = true;
            order[static_cast<size_t>(place)] = slot;
        }
        // Example with four slots where slot 0 moves by 2: the places start as -, -, 0, - and are
        // filled with 1, 2 and 3, giving 1, 2, 0, 3. Each accepted entry used up one place and one
        // slot, so there are as many free places as slots left and `next` does not run past the
        // end.
        int next = 0;
        for (int& place : order) {
            if (place >= 0) continue;
            while (moved[static_cast<size_t>(next)]) ++next;
            place = next++;
        }
        return true;
    }

    bool readEventTimeline(Animation& animation, const Json& keys, const Where& path) {
        std::vector<EventKey> events;
        const Keys read = readKeys(keys, path, [&](const Json& key, size_t, float time, const Where& kPath) {
            std::string_view eventName;
            if (!name(key, "name", eventName, kPath, true)) return false;
            const auto declared = eventIndices_.find(eventName);
            if (declared == eventIndices_.end()) {
                // Returns true, so the key is skipped and the walk goes on with the next one.
                return fault(Where{&kPath, "name"},
                             "no event declared as '" + std::string(eventName) + "' (key left out)");
            }
            EventKey event;
            event.time = time;
            event.event = declared->second;
            const EventData& data = data_->events_[static_cast<size_t>(event.event)];
            // The declared values go in first and the key's own fields are read over them, so a
            // key that gives only "int" keeps the declared float and string.
            event.intValue = data.intValue;
            event.floatValue = data.floatValue;
            event.stringValue = data.stringValue;
            if (!integer(key, "int", event.intValue, kPath) || !number(key, "float", event.floatValue, kPath) ||
                !string(key, "string", event.stringValue, kPath, false)) {
                return false;
            }
            events.push_back(std::move(event));
            return true;
        });
        // Assigned only after a full walk, so the stored events are in time order.
        if (read == Keys::Read) animation.events_ = std::move(events);
        return read != Keys::Refused;
    }

    static constexpr size_t kFaultsNamed = 5;
    // These four are members so that the paths built from them have a root that stays in place for
    // the life of the parser.
    const Where kBonesField{nullptr, "bones"};
    const Where kSlotsField{nullptr, "slots"};
    const Where kSkinsField{nullptr, "skins"};
    const Where kAnimationsField{nullptr, "animations"};
    const std::string& file_;
    std::shared_ptr<SkeletonData> data_;
    std::string error_;
    std::set<std::string> skipped_;
    std::vector<std::string> faults_;
    size_t faultCount_ = 0;
    // Views into the document being read, which outlives the parse.
    std::unordered_map<std::string_view, int> boneIndices_;
    // Filled as each section is read; the index stored is the position in the matching list of
    // data_.
    std::unordered_map<std::string_view, int> slotIndices_;
    std::unordered_map<std::string_view, int> eventIndices_;
    size_t keyCount_ = 0;
    // Used only to tell the first attachment without a region from those after it.
    size_t missingRegions_ = 0;
    bool v4_ = false;
};

SkeletonDataResult SkeletonJsonReader::parse(std::string_view json, const std::string& fileName,
                                             std::shared_ptr<const Atlas> atlas) {
    try {
        // A new parser for each file, since the maps, counters and messages are not reset between
        // runs. The outer try covers what run() does outside its own, such as building the
        // document and the messages.
        SkeletonJsonParser reader(fileName, std::move(atlas));
        return reader.run(json);
    } catch (const std::exception& e) {
        SkeletonDataResult result;
        result.error = fileName + ": cannot be read: " + e.what();
        return result;
    }
}

}  // namespace pd
