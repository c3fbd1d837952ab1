// ScheduleKey: identifies a scheduled routine on its node, so that scheduling the same routine
// again replaces it. Made from a name or from a member-function pointer. Copyable value type.
#pragma once

#include <cstring>
#include <string>

namespace pd {

class ScheduleKey {
public:
    ScheduleKey() = default;
    ScheduleKey(const char* name) : bytes_(name ? name : "") {}
    ScheduleKey(std::string name) : bytes_(std::move(name)) {}

    /// A key from a member routine: the same member pointer always gives the same key.
    template <class T>
    static ScheduleKey of(void (T::*routine)(float)) {
        ScheduleKey key;
        key.bytes_.assign("\x01member:");
        char raw[sizeof(routine)];
        std::memcpy(raw, &routine, sizeof(routine));
        key.bytes_.append(raw, sizeof(raw));
        return key;
    }

    bool operator==(const ScheduleKey& o) const { return bytes_ == o.bytes_; }
    bool operator!=(const ScheduleKey& o) const { return bytes_ != o.bytes_; }
    bool operator<(const ScheduleKey& o) const { return bytes_ < o.bytes_; }
    /// Readable form for dumps: the name, or "member routine".
    std::string describe() const { return !bytes_.empty() && bytes_[0] == '\x01' ? "member routine" : bytes_; }

private:
    std::string bytes_;
};

}  // namespace pd
