// KeyValueStore: the persisted settings (bool and int values by string key), kept in one file
// of the writable directory. Every set writes the whole file atomically, so a crash at any
// moment leaves the old or the new contents; a Batch groups many sets into one such write. A file that cannot be parsed is logged and set
// aside under another name, never silently replaced by defaults. Reads and writes go through
// FileSystem::instance(), which must outlive the store. Game thread only.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace pd {

class KeyValueStore {
public:
    static constexpr const char* kFileName = "settings.kv";

    static KeyValueStore& instance();

    /// Groups the sets made while it lives into one atomic write of the file, made when the
    /// outermost batch ends and only if something changed: a crash leaves the contents from
    /// before the batch or all of it, never a part. Gets see the new values at once. Batches
    /// nest. Keep one on the stack for a burst of sets (a scene's first creation writes 48).
    class Batch {
    public:
        explicit Batch(KeyValueStore& store = KeyValueStore::instance());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        KeyValueStore& store_;
    };

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);

    /// A corrupt or unreadable file gives the defaults for the session and is left untouched
    /// until the first set, which renames it to "settings.kv.corrupt-N" (the first free N)
    /// before writing. A set that changes nothing writes nothing.

    /// Forgets what was read so the next access reads the file again (a host swapped the
    /// file system, or a test restarted the "app").
    void reload();
    /// Every stored key with its value as text ("true", "false" or the integer), for dumps.
    std::map<std::string, std::string> snapshot();

private:
    using Value = std::variant<bool, int>;
    static std::string serialize(const std::map<std::string, Value>& values);
    static std::optional<std::map<std::string, Value>> parse(const std::string& text, std::string& problem);
    void ensureLoaded();
    void set(const std::string& key, Value value);
    void persist();
    bool setAsideCorruptFile();

    bool loaded_ = false;
    bool setAsidePending_ = false;  // the file on disk is corrupt and not yet set aside
    bool inSync_ = true;            // the file holds values_ (the last write succeeded)
    int batchDepth_ = 0;            // open batches; sets only change values_ while above 0
    bool batchChanged_ = false;     // a set inside the open batches changed values_
    std::map<std::string, Value> values_;
};

}  // namespace pd
