// HostJavaDouble: the host's Java side for the game tests, as a pd::JavaBridge that records
// every static call and answers String methods from a script. ScopedHostJava installs one for
// the length of a test (with a log capture and the game's globals reset) and puts the previous
// bridge back afterwards. Game thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/Globals.h"
#include "engine/base/Log.h"
#include "engine/platform/JavaBridge.h"

class HostJavaDouble : public pd::JavaBridge {
public:
    /// Answers by method name: a value, or no value for a Java null. Unscripted: "".
    std::map<std::string, std::optional<std::string>> answers;
    /// Method names whose lookup fails.
    std::set<std::string> missing;
    /// "org/puppyday/ads/AdsBridge.showIconAd(IIII)V 1,2,3,4", one per call that was made.
    std::vector<std::string> calls;

    bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<pd::JavaArg>& args) override {
        if (missing.count(method)) return false;
        calls.push_back(describe(className, method, signature, args));
        return true;
    }
    std::optional<std::string> callStaticString(const std::string& className, const std::string& method,
                                                const std::string& signature,
                                                const std::vector<pd::JavaArg>& args) override {
        if (missing.count(method)) return std::nullopt;
        calls.push_back(describe(className, method, signature, args));
        const auto scripted = answers.find(method);
        if (scripted == answers.end() || !scripted->second) return std::string();  // null reads as ""
        return *scripted->second;
    }

private:
    static std::string describe(const std::string& className, const std::string& method, const std::string& signature,
                                const std::vector<pd::JavaArg>& args) {
        std::string line = className + "." + method + signature;
        for (size_t i = 0; i < args.size(); ++i) {
            line += i == 0 ? " " : ",";
            line += args[i].kind == pd::JavaArg::Kind::Int ? std::to_string(args[i].intValue) : args[i].stringValue;
        }
        return line;
    }
};

class ScopedHostJava {
public:
    ScopedHostJava() {
        auto installed = std::make_unique<HostJavaDouble>();
        host_ = installed.get();
        previous_ = pd::JavaBridge::setInstance(std::move(installed));
        pd::resetLogOnce();
        previousSink_ = pd::setLogSink([this](pd::LogLevel, const std::string& tag, const std::string& message) {
            log_.push_back(tag + ": " + message);
        });
        resetGlobals();
    }
    ~ScopedHostJava() {
        pd::setLogSink(std::move(previousSink_));
        pd::JavaBridge::setInstance(std::move(previous_));
        resetGlobals();
    }
    ScopedHostJava(const ScopedHostJava&) = delete;
    ScopedHostJava& operator=(const ScopedHostJava&) = delete;

    HostJavaDouble& host() { return *host_; }
    const std::vector<std::string>& log() const { return log_; }

private:
    HostJavaDouble* host_ = nullptr;
    std::unique_ptr<pd::JavaBridge> previous_;
    pd::LogSink previousSink_;
    std::vector<std::string> log_;
};
