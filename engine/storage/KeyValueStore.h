// KeyValueStore: the persisted settings (bool and int values by string key), kept in one file
// of the writable directory. Every set writes the whole file atomically, so a crash at any
// moment leaves the old or the new contents. A file that cannot be parsed is logged and set
// aside under another name, never silently replaced by defaults. Game thread only.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace pd {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "settings.kv";

    static KeyValueStore& instance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);

    /// Forgets what was read so the next access reads the file again (a host swapped the
    /// file system, or a test restarted the "app").
    void reload();
    /// Every stored key with its value as text ("true", "false" or the integer), for dumps.
    std::map<std::string, std::string> snapshot();

private:
    using Value = std::variant<bool, int>;
    void ensureLoaded();
    void persist();
    bool loaded_ = false;
    std::map<std::string, Value> values_;
};

}  // namespace pd
