#include "engine/platform/JavaBridge.h"

namespace pd {
namespace {

// What runs when no host installed a bridge: every lookup fails, quietly, so the game's host
// services behave as on a device whose Java side lacks the method.
class AbsentJavaBridge : public JavaBridge {
public:
    bool callStaticVoid(const std::string&, const std::string&, const std::string&,
                        const std::vector<JavaArg>&) override {
        return false;
    }
    std::optional<std::string> callStaticString(const std::string&, const std::string&, const std::string&,
                                                const std::vector<JavaArg>&) override {
        return std::nullopt;
    }
};

std::unique_ptr<JavaBridge>& installed() {
    static std::unique_ptr<JavaBridge> bridge;
    return bridge;
}

}  // namespace

JavaBridge& JavaBridge::instance() {
    std::unique_ptr<JavaBridge>& bridge = installed();
    if (!bridge) bridge = std::make_unique<AbsentJavaBridge>();
    return *bridge;
}

std::unique_ptr<JavaBridge> JavaBridge::setInstance(std::unique_ptr<JavaBridge> bridge) {
    std::unique_ptr<JavaBridge> previous = std::move(installed());
    installed() = std::move(bridge);
    return previous;
}

}  // namespace pd
