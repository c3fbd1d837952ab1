// PlistValue: one value of an XML property list: a string, real, integer, boolean, array or
// dictionary (keys kept in file order). A plain copyable tree, as made by PlistReader; owned by
// whoever holds it. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pd {

class PlistValue {
public:
    enum class Type : uint8_t { String, Real, Integer, Boolean, Array, Dict };

    PlistValue() = default;
    static PlistValue string(std::string text);
    static PlistValue real(double value);
    static PlistValue integer(long long value);
    static PlistValue boolean(bool value);
    static PlistValue array();
    static PlistValue dict();

    Type type() const { return type_; }
    bool isNumber() const { return type_ == Type::Real || type_ == Type::Integer; }
    /// The text of a string; "" for other types.
    const std::string& asString() const { return text_; }
    /// A real or integer as a double; 0 for other types.
    double asNumber() const { return isNumber() ? number_ : 0.0; }
    bool asBool() const { return type_ == Type::Boolean && boolean_; }

    /// Array items, or dictionary values in the order of keys().
    const std::vector<PlistValue>& items() const { return items_; }
    const std::vector<std::string>& keys() const { return keys_; }
    /// The dictionary member `key`, or null (also for non-dictionaries).
    const PlistValue* find(const std::string& key) const;

    void append(PlistValue value) { items_.push_back(std::move(value)); }
    void insert(std::string key, PlistValue value) {
        keys_.push_back(std::move(key));
        items_.push_back(std::move(value));
    }

private:
    Type type_ = Type::String;
    bool boolean_ = false;
    double number_ = 0.0;
    std::string text_;
    std::vector<std::string> keys_;
    std::vector<PlistValue> items_;
};

}  // namespace pd
