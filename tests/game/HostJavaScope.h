// HostJavaScope: installs the engine's scripted Java bridge as the host's Java side for the
// length of a game test, captures the log and resets the game's globals; the previous bridge
// and log sink come back afterwards. Game thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/base/Log.h"
#include "engine/platform/ScriptedJavaBridge.h"
#include "state/Globals.h"

class HostJavaScope {
public:
    HostJavaScope() {
        auto installed = std::make_unique<pd::ScriptedJavaBridge>();
        java_ = installed.get();
        previous_ = pd::JavaBridge::setInstance(std::move(installed));
        pd::resetLogOnce();
        previousSink_ = pd::setLogSink([this](pd::LogLevel, const std::string& tag, const std::string& message) {
            log_.push_back(tag + ": " + message);
        });
        GameApplication::resetSharedState();  // the globals, and no reward owed
    }
    ~HostJavaScope() {
        pd::setLogSink(std::move(previousSink_));
        pd::JavaBridge::setInstance(std::move(previous_));
        GameApplication::resetSharedState();  // the globals, and no reward owed
    }
    HostJavaScope(const HostJavaScope&) = delete;
    HostJavaScope& operator=(const HostJavaScope&) = delete;

    pd::ScriptedJavaBridge& java() { return *java_; }
    const std::vector<std::string>& log() const { return log_; }

    /// The calls that found their method, as "org/x/Class.method(IIII)V 1,2,3,4"; cleared.
    std::vector<std::string> takeCalls() {
        std::vector<std::string> lines;
        for (const pd::ScriptedJavaBridge::Call& call : java_->calls()) {
            if (!call.found) continue;
            std::string line = call.className + "." + call.method + call.signature;
            for (size_t i = 0; i < call.args.size(); ++i) {
                line += i == 0 ? " " : ",";
                const pd::JavaArg& arg = call.args[i];
                line += arg.kind == pd::JavaArg::Kind::Int ? std::to_string(arg.intValue) : arg.stringValue;
            }
            lines.push_back(line);
        }
        java_->clearCalls();
        return lines;
    }

private:
    pd::ScriptedJavaBridge* java_ = nullptr;
    std::unique_ptr<pd::JavaBridge> previous_;
    pd::LogSink previousSink_;
    std::vector<std::string> log_;
};
