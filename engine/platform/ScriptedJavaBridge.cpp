#include "engine/platform/ScriptedJavaBridge.h"

#include "engine/base/Log.h"

namespace pd {

void ScriptedJavaBridge::setAnswer(const std::string& className, const std::string& method,
                                   std::optional<std::string> answer) {
    // No value scripts a found method returning null, which differs from a missing method.
    script_[{className, method}] = answer ? Answer::of(std::move(*answer)) : Answer::null();
}

void ScriptedJavaBridge::setMissing(const std::string& className, const std::string& method) {
    script_[{className, method}] = Answer::missing();
}

void ScriptedJavaBridge::clearAnswer(const std::string& className, const std::string& method) {
    script_.erase({className, method});
}

size_t ScriptedJavaBridge::countCalls(const std::string& className, const std::string& method) const {
    size_t n = 0;
    for (const Call& call : calls_) {
        if (call.className == className && call.method == method) ++n;
    }
    return n;
}

// Walks the parameter list in step with the arguments. For "(ILjava/lang/String;)V" with an int
// and a string, the position goes from 1 to 2 to 20, where the closing bracket must stand, and the
// rest must be "V". The position advances only over matched text, so it never passes the end of a
// short signature.
bool ScriptedJavaBridge::signatureFits(const std::string& signature, const std::vector<JavaArg>& args,
                                       bool returnsString) {
    static const std::string kString = "Ljava/lang/String;";
    if (signature.empty() || signature[0] != '(') return false;
    size_t pos = 1;
    for (const JavaArg& arg : args) {
        if (arg.kind == JavaArg::Kind::Int) {
            if (signature.compare(pos, 1, "I") != 0) return false;
            pos += 1;
        } else {
            if (signature.compare(pos, kString.size(), kString) != 0) return false;
            pos += kString.size();
        }
    }
    if (signature.compare(pos, 1, ")") != 0) return false;
    return signature.substr(pos + 1) == (returnsString ? kString : std::string("V"));
}

// Later sources override earlier ones: default, then script, then hook. The hook runs before the
// call is logged, so calls() does not yet contain it.
ScriptedJavaBridge::Answer ScriptedJavaBridge::answerFor(Call& call) {
    Answer answer = defaultAnswer_;
    const auto scripted = script_.find({call.className, call.method});
    if (scripted != script_.end()) answer = scripted->second;
    if (hook_) {
        if (std::optional<Answer> computed = hook_(call)) answer = std::move(*computed);
    }
    // A method already missing skips the check, so its signature raises no error.
    if (answer.kind != Answer::Kind::Missing && !signatureFits(call.signature, call.args, call.returnsString)) {
        logOnce("java:" + call.className + "." + call.method + call.signature, LogLevel::Error, "java",
                "%s.%s: signature %s does not fit the %zu argument(s) or the result; call refused",
                call.className.c_str(), call.method.c_str(), call.signature.c_str(), call.args.size());
        answer = Answer::missing();
    }
    call.found = answer.kind != Answer::Kind::Missing;
    return answer;
}

bool ScriptedJavaBridge::callStaticVoid(const std::string& className, const std::string& method,
                                        const std::string& signature, const std::vector<JavaArg>& args) {
    // The found flag starts false and is set by answerFor; the empty answer is filled in just
    // below.
    Call call{className, method, signature, args, false, false, {}};
    const Answer answer = answerFor(call);
    call.answer = answer;
    calls_.push_back(std::move(call));
    return answer.kind != Answer::Kind::Missing;
}

std::optional<std::string> ScriptedJavaBridge::callStaticString(const std::string& className, const std::string& method,
                                                                const std::string& signature,
                                                                const std::vector<JavaArg>& args) {
    Call call{className, method, signature, args, true, false, {}};
    const Answer answer = answerFor(call);
    call.answer = answer;
    calls_.push_back(std::move(call));
    switch (answer.kind) {
        case Answer::Kind::Missing: return std::nullopt;
        case Answer::Kind::Null: return std::string();
        case Answer::Kind::Value: return answer.value;
    }
    return std::nullopt;
}

}  // namespace pd
