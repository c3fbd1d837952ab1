/*
 * Makes static Java calls from C++ and turns strings between UTF-8 and Java's UTF-16. Both public
 * call methods go through call(), which checks the signature, gets the thread's JNIEnv, opens a
 * local reference frame, finds the class and method, converts the arguments and makes the call. A
 * Java exception on that path is cleared and logged, and the caller sees only a false or empty
 * result. The class loader reference and the loadClass method ID work as a pair: findClass() uses
 * them when a loader is held and plain FindClass otherwise.
 */
#include "engine/platform/jni/JniJavaBridge.h"

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/platform/ScriptedJavaBridge.h"

namespace pd {
namespace {

constexpr jint kJniVersion = JNI_VERSION_1_6;

// Threads this bridge attached to the VM are detached when they end, so the VM can unload.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
// Its vm stays null on a thread that was already attached, so the destructor leaves such a thread
// alone. Only getEnv() sets it, after its own attach succeeded.
thread_local ThreadDetacher attachedThread;

// UTF-8 to UTF-16 for NewString. NewStringUTF would take modified UTF-8, which reads a NUL
// byte or a four-byte sequence differently; malformed input becomes U+FFFD instead of
// undefined behaviour inside the VM.
std::vector<jchar> toUtf16(const std::string& text) {
    std::vector<jchar> out;
    // The byte count is enough room: sequences of one to three bytes give one unit and four bytes
    // give two.
    out.reserve(text.size());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // Sequence length, payload bits of the lead byte, and the smallest code point that
        // needs this length (anything below is an overlong form).
        size_t length = 1;
        uint32_t code = lead;
        uint32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1Fu;
            minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0Fu;
            minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07u;
            minimum = 0x10000;
        } else if (lead >= 0x80) {
            length = 0;  // a stray continuation byte or an invalid lead byte
        }
        if (length > 1) {
            // The length test comes first and the loop stops at the first bad byte, so a sequence
            // cut off by the end of the text is never read past it. For E2 82 AC the code goes
            // 0x2, 0x82, 0x20AC, the euro sign.
            bool valid = i + length <= n;
            for (size_t k = 1; valid && k < length; ++k) {
                const unsigned char next = static_cast<unsigned char>(text[i + k]);
                valid = (next & 0xC0) == 0x80;
                code = (code << 6) | (next & 0x3Fu);
            }
            // Overlong forms, surrogates and values past U+10FFFF are refused as well. C0 80
            // decodes to 0, below the minimum 0x80, so it gives U+FFFD; the 80 is then read alone
            // as a stray byte and gives a second one.
            if (!valid || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                code = 0xFFFD;
                length = 1;  // resynchronise on the next byte
            }
        } else if (length == 0) {
            code = 0xFFFD;
            length = 1;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here: the top ten bits are 0x3D and the low ten 0x200, giving
            // the pair D83D DE00.
            code -= 0x10000;
            out.push_back(static_cast<jchar>(0xD800 + (code >> 10)));
            out.push_back(static_cast<jchar>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<jchar>(code));
        }
        i += length;
    }
    return out;
}

// Expects a code point of at most 0x10FFFF that is no surrogate; toUtf8() replaces lone surrogates
// before it calls this. U+00E9 takes the two-byte branch and becomes C3 A9.
void appendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A Java string as standard UTF-8 (GetStringUTFChars would hand out modified UTF-8). An
// unpaired surrogate becomes U+FFFD. Null reads as "".
std::string toUtf8(JNIEnv* env, jstring string) {
    std::string out;
    if (!string) return out;
    // The length counts UTF-16 units, not characters. The loop relies on it because the array from
    // GetStringChars need not end in a zero and the text may contain one.
    const jsize length = env->GetStringLength(string);
    const jchar* chars = env->GetStringChars(string, nullptr);
    if (!chars) {
        env->ExceptionClear();  // out of memory: an empty answer is the neutral one
        return out;
    }
    out.reserve(static_cast<size_t>(length));
    for (jsize i = 0; i < length; ++i) {
        uint32_t code = chars[i];
        // The bounds test must precede the look at the next unit, since a high surrogate can be
        // the last one. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, and the extra step
        // skips the second half.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && chars[i + 1] >= 0xDC00 && chars[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (chars[i + 1] - 0xDC00u);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        appendUtf8(out, code);
    }
    env->ReleaseStringChars(string, chars);
    return out;
}

// Clears the pending exception and describes it for the log ("java.lang.IllegalStateException: why").
std::string takeException(JNIEnv* env) {
    // The throwable has to be fetched before the clear, which forgets it, and the clear has to
    // come before FindClass, which may not be called with an exception pending. The local
    // references made here are left to the frame that call() opened.
    const jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    if (!thrown) return "unknown exception";
    const jclass objectClass = env->FindClass("java/lang/Object");
    const jmethodID toString =
        objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
    if (!toString) {
        env->ExceptionClear();
        return "unprintable exception";
    }
    // The ID comes from Object, but the call is virtual, so the exception's own toString runs.
    // That is Java code and may throw in turn, hence the second check.
    const jobject text = env->CallObjectMethod(thrown, toString);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return "unprintable exception";
    }
    return toUtf8(env, static_cast<jstring>(text));
}

// ClassLoader.loadClass takes names with dots where JNI uses slashes: "java/lang/String" becomes
// "java.lang.String".
std::string dotted(std::string name) {
    for (char& c : name) {
        if (c == '/') c = '.';
    }
    return name;
}

}  // namespace

// loadClass_ must be looked up before setClassLoader() runs, because that keeps a loader only when
// the method ID is there. Without an environment both stay null.
JniJavaBridge::JniJavaBridge(JavaVM* vm, jobject classLoader) : vm_(vm) {
    JNIEnv* env = getEnv();
    if (!env) return;
    const jclass loaderClass = env->FindClass("java/lang/ClassLoader");
    if (loaderClass) {
        loadClass_ = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        env->DeleteLocalRef(loaderClass);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    setClassLoader(classLoader);
}

JniJavaBridge::~JniJavaBridge() {
    // No attaching here: at process exit the VM may be going away under us.
    JNIEnv* env = nullptr;
    if (classLoader_ && vm_ && vm_->GetEnv(reinterpret_cast<void**>(&env), kJniVersion) == JNI_OK) {
        env->DeleteGlobalRef(classLoader_);
    }
}

jobject JniJavaBridge::classLoaderOf(JNIEnv* env, const char* className) {
    const jclass found = env->FindClass(className);
    if (!found) {
        env->ExceptionClear();
        log(LogLevel::Warning, "jni", "class %s not found; the app's classes will be looked up with FindClass",
            className);
        return nullptr;
    }
    jobject loader = nullptr;
    const jclass classClass = env->FindClass("java/lang/Class");
    const jmethodID getClassLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    // A class of the bootstrap loader may answer null without any exception, so a null result is
    // not always a failure.
    if (getClassLoader) loader = env->CallObjectMethod(found, getClassLoader);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        loader = nullptr;
    }
    if (classClass) env->DeleteLocalRef(classClass);
    env->DeleteLocalRef(found);
    return loader;
}

std::string JniJavaBridge::utf8Of(JNIEnv* env, jstring text) { return toUtf8(env, text); }

// Without an environment the old loader stays in place. If NewGlobalRef fails, the stored null
// sends findClass() back to FindClass.
void JniJavaBridge::setClassLoader(jobject classLoader) {
    JNIEnv* env = getEnv();
    if (!env) return;
    if (classLoader_) env->DeleteGlobalRef(classLoader_);
    classLoader_ = classLoader && loadClass_ ? env->NewGlobalRef(classLoader) : nullptr;
}

// Asks the VM on every call instead of keeping the pointer, because a JNIEnv is valid only on its
// own thread. On a thread that is already attached it ends at the JNI_OK line.
JNIEnv* JniJavaBridge::getEnv() {
    if (!vm_) return nullptr;
    JNIEnv* env = nullptr;
    const jint status = vm_->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
    if (status == JNI_OK) return env;
    if (status != JNI_EDETACHED) {
        logOnce("jni.env", LogLevel::Error, "jni", "no JNI environment (status %d); Java calls skipped",
                static_cast<int>(status));
        return nullptr;
    }
    // A writable array because the name field of JavaVMAttachArgs is a plain char pointer.
    static char threadName[] = "puppyday-game";
    JavaVMAttachArgs attachArgs{kJniVersion, threadName, nullptr};
#if defined(__ANDROID__)
    // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**.
    JNIEnv** out = &env;
#else
    void** out = reinterpret_cast<void**>(&env);
#endif
    // As a daemon: the game thread must never keep the VM from shutting down.
    if (vm_->AttachCurrentThreadAsDaemon(out, &attachArgs) != JNI_OK) {
        logOnce("jni.attach", LogLevel::Error, "jni", "cannot attach the thread to the VM; Java calls skipped");
        return nullptr;
    }
    attachedThread.vm = vm_;
    return env;
}

// May return with a Java exception pending, for instance when loadClass finds nothing; call()
// checks for it and clears it. The name string and the class are local references that live in
// call()'s frame.
jclass JniJavaBridge::findClass(JNIEnv* env, const std::string& className) {
    if (!classLoader_) return env->FindClass(className.c_str());
    // From a thread the VM did not start, FindClass only sees the system class loader; the
    // app's loader finds the app's classes on every thread.
    const std::vector<jchar> name = toUtf16(dotted(className));
    const jstring javaName = env->NewString(name.data(), static_cast<jsize>(name.size()));
    if (!javaName) return nullptr;
    return static_cast<jclass>(env->CallObjectMethod(classLoader_, loadClass_, javaName));
}

// The steps run in a fixed order, and a failure at one skips the rest. Once the frame is pushed
// there is no early return: the branches set `called` and meet at PopLocalFrame.
bool JniJavaBridge::call(const std::string& className, const std::string& method, const std::string& signature,
                         const std::vector<JavaArg>& args, Returns returns, std::optional<std::string>* answer) {
    // Names the call in the log and also forms part of the logOnce keys, so failures of different
    // methods, or of two overloads, are keyed apart.
    const std::string where = className + "." + method + signature;
    // JNI reads the argument array blindly by the signature, so a mismatch must never reach it.
    if (!ScriptedJavaBridge::signatureFits(signature, args, returns == Returns::String)) {
        logOnce("jni.signature." + where, LogLevel::Error, "jni",
                "call %s refused: its %zu argument(s) or its return type do not match the signature", where.c_str(),
                args.size());
        return false;
    }
    JNIEnv* env = getEnv();
    if (!env) return false;
    // Every local reference made below (class, strings, answer) goes with the frame.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 8) != 0) {
        env->ExceptionClear();
        logOnce("jni.frame", LogLevel::Error, "jni", "no room for local references; Java calls skipped");
        return false;
    }
    bool called = false;
    const jclass javaClass = findClass(env, className);
    if (!javaClass || env->ExceptionCheck()) {
        const std::string why = env->ExceptionCheck() ? takeException(env) : "not found";
        logOnce("jni.missing." + where, LogLevel::Warning, "jni", "class %s unavailable (%s); %s skipped",
                className.c_str(), why.c_str(), where.c_str());
    } else if (const jmethodID id = env->GetStaticMethodID(javaClass, method.c_str(), signature.c_str()); !id) {
        // A failed lookup leaves an exception pending, which must be cleared before the frame is
        // popped and Java is called again.
        const std::string why = env->ExceptionCheck() ? takeException(env) : "not found";
        logOnce("jni.missing." + where, LogLevel::Warning, "jni", "static method %s unavailable (%s); call skipped",
                where.c_str(), why.c_str());
    } else {
        std::vector<jvalue> values(args.size());
        bool argumentsReady = true;
        for (size_t i = 0; i < args.size() && argumentsReady; ++i) {
            if (args[i].kind == JavaArg::Kind::Int) {
                values[i].i = args[i].intValue;
            } else {
                const std::vector<jchar> text = toUtf16(args[i].stringValue);
                values[i].l = env->NewString(text.data(), static_cast<jsize>(text.size()));
                // A null string means an exception is pending, so the loop ends before it makes
                // another JNI call.
                argumentsReady = values[i].l != nullptr;
            }
        }
        if (!argumentsReady) {
            // Called here for its clearing of the exception; the text is not logged.
            takeException(env);
            logOnce("jni.arguments." + where, LogLevel::Error, "jni", "cannot make the arguments of %s", where.c_str());
        } else if (returns == Returns::Void) {
            env->CallStaticVoidMethodA(javaClass, id, values.data());
            called = true;
        } else {
            const jobject result = env->CallStaticObjectMethodA(javaClass, id, values.data());
            // The result may be read only when nothing was thrown. A Java null becomes "", so the
            // answer is set and differs from the nullopt of a failed call.
            if (!env->ExceptionCheck()) *answer = toUtf8(env, static_cast<jstring>(result));
            called = true;
        }
        if (called && env->ExceptionCheck()) {
            // The host threw: the game carries on as if the method were missing.
            const std::string why = takeException(env);
            logOnce("jni.threw." + where, LogLevel::Warning, "jni", "%s threw %s", where.c_str(), why.c_str());
            called = false;
            answer->reset();
        }
    }
    // Nothing has to outlive the frame, since the answer is already a C++ string, so null is
    // passed and no reference is carried out.
    env->PopLocalFrame(nullptr);
    return called;
}

bool JniJavaBridge::callStaticVoid(const std::string& className, const std::string& method,
                                   const std::string& signature, const std::vector<JavaArg>& args) {
    // call() resets the answer through this pointer when Java throws, even for a void method, so
    // it needs a real object.
    std::optional<std::string> unused;
    return call(className, method, signature, args, Returns::Void, &unused);
}

std::optional<std::string> JniJavaBridge::callStaticString(const std::string& className, const std::string& method,
                                                           const std::string& signature,
                                                           const std::vector<JavaArg>& args) {
    std::optional<std::string> answer;
    // The flag can be ignored: on the paths that return false the answer is empty.
    call(className, method, signature, args, Returns::String, &answer);
    return answer;
}

}  // namespace pd
