/*
 * Builds tree values by setting the type tag and the field that goes with it, and looks up
 * dictionary members by a linear scan.
 */
#include "engine/particles/PlistValue.h"

namespace pd {

PlistValue PlistValue::string(std::string text) {
    PlistValue v;
    v.type_ = Type::String;
    v.text_ = std::move(text);
    return v;
}

PlistValue PlistValue::real(double value) {
    PlistValue v;
    v.type_ = Type::Real;
    v.number_ = value;
    return v;
}

PlistValue PlistValue::integer(long long value) {
    PlistValue v;
    v.type_ = Type::Integer;
    // Kept as a double, so magnitudes above 2^53 may be rounded.
    v.number_ = static_cast<double>(value);
    return v;
}

PlistValue PlistValue::boolean(bool value) {
    PlistValue v;
    v.type_ = Type::Boolean;
    v.boolean_ = value;
    return v;
}

PlistValue PlistValue::array() {
    PlistValue v;
    v.type_ = Type::Array;
    return v;
}

PlistValue PlistValue::dict() {
    PlistValue v;
    v.type_ = Type::Dict;
    return v;
}

// insert() pushes key and value together, so one index serves both vectors. With duplicate keys
// the first wins.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dict) return nullptr;
    for (size_t i = 0; i < keys_.size(); ++i) {
        if (keys_[i] == key) return &items_[i];
    }
    return nullptr;
}

}  // namespace pd
