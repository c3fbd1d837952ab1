// ScriptedJavaBridge: the JavaBridge of the desktop and headless hosts. It records every call
// (class, method, signature, arguments, in order) and answers from a script set by the host or
// a test. Owned by JavaBridge::instance() once installed (keep a raw pointer to script it);
// game thread only.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/JavaBridge.h"

namespace pd {

class ScriptedJavaBridge : public JavaBridge {
public:
    /// What a scripted method does: it is missing (the lookup fails), or it is found and
    /// returns null or a string (void methods ignore the string).
    struct Answer {
        enum class Kind { Missing, Null, Value };
        Kind kind = Kind::Null;
        std::string value;

        static Answer missing() { return Answer{Kind::Missing, {}}; }
        static Answer null() { return Answer{Kind::Null, {}}; }
        static Answer of(std::string text) { return Answer{Kind::Value, std::move(text)}; }
    };

    struct Call {
        std::string className;
        std::string method;
        std::string signature;
        std::vector<JavaArg> args;
        bool returnsString = false;
        bool found = false;  // false: the lookup failed and nothing was called
        Answer answer;       // what the call was answered (a void method: found or missing)
    };

    /// Computes an answer at call time; no value defers to the script.
    using Hook = std::function<std::optional<Answer>(const Call&)>;

    /// `className` and `method` found; the string method returns `answer` (no value: null).
    void setAnswer(const std::string& className, const std::string& method, std::optional<std::string> answer);
    /// The lookup of `className`.`method` fails.
    void setMissing(const std::string& className, const std::string& method);
    /// Forgets the scripted answer of one method; it falls back to the default again.
    void clearAnswer(const std::string& className, const std::string& method);
    /// The answer of every method not scripted. Starts as found, returning null.
    void setDefaultAnswer(Answer answer) { defaultAnswer_ = std::move(answer); }
    /// Consulted before the script on every call; an empty function removes it.
    void setHook(Hook hook) { hook_ = std::move(hook); }

    /// Every call made since the last clearCalls, in order.
    const std::vector<Call>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    /// How many recorded calls went to `className`.`method`.
    size_t countCalls(const std::string& className, const std::string& method) const;

    /// A found method whose signature does not fit the arguments is refused like a missing
    /// one and logged once: on a device the same mistake would break the call.
    bool callStaticVoid(const std::string& className, const std::string& method, const std::string& signature,
                        const std::vector<JavaArg>& args) override;
    std::optional<std::string> callStaticString(const std::string& className, const std::string& method,
                                                const std::string& signature,
                                                const std::vector<JavaArg>& args) override;

    /// True when `signature` ("(ILjava/lang/String;)V") takes exactly the kinds of `args` and
    /// returns void, or java.lang.String when `returnsString`.
    static bool signatureFits(const std::string& signature, const std::vector<JavaArg>& args, bool returnsString);

protected:
    /// A host that computes its own answers after the script's tells what it finally answered,
    /// so the call log (and a recording made from it) holds what the game got.
    void setAnswerOfLastCall(Answer answer) {
        if (!calls_.empty()) calls_.back().answer = std::move(answer);
    }

private:
    Answer answerFor(Call& call);

    std::map<std::pair<std::string, std::string>, Answer> script_;
    Answer defaultAnswer_ = Answer::null();
    Hook hook_;
    std::vector<Call> calls_;
};

}  // namespace pd
