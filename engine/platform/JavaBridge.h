// JavaBridge: calls static Java methods by class, method name and JNI signature. The game's
// host services (adverts, rating, sharing) speak to the host app only through it. Android and
// the JVM test use the JNI implementation (platform/jni); the desktop and headless hosts
// install a scripted one. Game thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pd {

/// One argument of a static call: a Java int or a Java string.
struct JavaArg {
    enum class Kind { Int, String };
    Kind kind = Kind::Int;
    int intValue = 0;
    std::string stringValue;

    static JavaArg ofInt(int value) {
        JavaArg a;
        a.kind = Kind::Int;
        a.intValue = value;
        return a;
    }
    static JavaArg ofString(std::string value) {
        JavaArg a;
        a.kind = Kind::String;
        a.stringValue = std::move(value);
        return a;
    }
};

class JavaBridge {
public:
    virtual ~JavaBridge() = default;

    /// The installed bridge (a silent one that finds no method if the host installed none).
    static JavaBridge& instance();
    /// Installs `bridge` (null: back to the silent one); returns the previous one.
    static std::unique_ptr<JavaBridge> setInstance(std::unique_ptr<JavaBridge> bridge);

    /// Calls a static void method. `className` uses slashes ("com/example/Ads"). Returns false
    /// when the class or method cannot be found; the call is then skipped.
    virtual bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                                const std::vector<JavaArg>& args) = 0;
    /// Calls a static method returning java.lang.String. No value when the lookup failed;
    /// an empty string when Java returned null.
    virtual std::optional<std::string> callStaticString(const std::string& className, const std::string& method,
                                                        const std::string& signature,
                                                        const std::vector<JavaArg>& args) = 0;
};

}  // namespace pd
