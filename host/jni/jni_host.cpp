#include "host/jni/jni_host.h"

#include <mutex>

#include "engine/engine.h"
#include "engine/log.h"

namespace mf {
namespace {

// The bridge's object: the only receiver the activity's messages can reach.
constexpr const char* kBridgeObject = "NativeBridge";
// Room for the arguments' strings, the exception and its text in one call's frame.
constexpr jint kLocalFrame = 8;

// Java threads may still send while the host goes away; the lock makes "is a host there"
// and the send one step. Never destroyed: a Java thread may outlive static destruction.
std::mutex& receiverLock() {
    static std::mutex* m = new std::mutex;
    return *m;
}
int gReceivers = 0;  // live JniHosts, guarded by receiverLock()
// Answers of full-screen ads the activity has sent so far, guarded likewise: a host sees
// from its count whether the ad it asked for has answered.
int64_t gAdAnswers = 0;
// The latest insets the activity reported, taken by the game thread; guarded likewise.
struct Insets {
    int top = 0, right = 0, bottom = 0, left = 0;
    bool fresh = false;
} gInsets;

// AttachCurrentThread takes JNIEnv** in Android's jni.h and void** in the JDK's; this
// converts to whichever the header declares.
struct EnvOut {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

struct ThreadAttachment {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    bool attachedHere = false;
    ~ThreadAttachment() {
        if (attachedHere) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment tAttachment;

std::string javaString(JNIEnv* env, jstring s) {
    if (!s) return {};
    jsize n = env->GetStringLength(s);
    std::u16string u(size_t(n), u'\0');
    env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(u.data()));
    return utf16ToUtf8(u);
}

jstring newJavaString(JNIEnv* env, const std::string& s) {
    std::u16string u = utf8ToUtf16(s);
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), jsize(u.size()));
}

// The activity's full-screen ads and the outcome that ends one that cannot be shown or
// never answers: the video's error, the interstitial's close.
struct FullScreenAd {
    const char* method;
    const char* unanswered;
};
constexpr FullScreenAd kFullScreenAds[] = {
    {"showRewardedVideoAd", "ErrorCallback_RewardAd"},
    {"showInterstitialAd", "InterstitialAd_Closed"},
};
// Any of these ends the ad that is up.
bool isAdAnswer(const std::string& message) {
    return message == "SuccessCallback_RewardAd" || message == "FailCallback_RewardAd" ||
           message == "ErrorCallback_RewardAd" || message == "InterstitialAd_Closed";
}
const FullScreenAd* fullScreenAd(const std::string& method) {
    for (const FullScreenAd& ad : kFullScreenAds)
        if (method == ad.method) return &ad;
    return nullptr;
}

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}

void JNICALL nativeMessage(JNIEnv* env, jclass, jstring name, jstring text) {
    std::string n = javaString(env, name);
    std::string t = javaString(env, text);
    std::lock_guard<std::mutex> lock(receiverLock());
    if (isAdAnswer(n)) ++gAdAnswers;
    if (gReceivers == 0) {
        eng::logLine("jni: message " + inQuotes(n) + " arrived with no game to take it; dropped");
        return;
    }
    eng::engine().android().sendMessage(kBridgeObject, n, t);
}

void JNICALL nativeSafeArea(JNIEnv*, jclass, jint top, jint right, jint bottom, jint left) {
    std::lock_guard<std::mutex> lock(receiverLock());
    gInsets = {int(top), int(right), int(bottom), int(left), true};
}

// Registers one native method on `cls`; false, with the exception cleared, if the class
// does not declare it.
bool registerNative(JNIEnv* env, jclass cls, const char* name, const char* signature, void* fn) {
    const JNINativeMethod m[] = {{const_cast<char*>(name), const_cast<char*>(signature), fn}};
    bool ok = env->RegisterNatives(cls, m, 1) == JNI_OK;
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        ok = false;
    }
    return ok;
}

}  // namespace

bool registerActivityNatives(JNIEnv* env, jclass activityClass) {
    bool messages = registerNative(env, activityClass, kNativeMessageName, kNativeMessageSignature,
                                   reinterpret_cast<void*>(&nativeMessage));
    registerNative(env, activityClass, kNativeSafeAreaName, kNativeSafeAreaSignature,
                   reinterpret_cast<void*>(&nativeSafeArea));
    if (!messages) {
        eng::logLine("jni: the activity has no native method nativeMessage" +
                     std::string(kNativeMessageSignature) + "; its messages cannot reach the game");
    }
    return messages;
}

jint jniOnLoad(JavaVM* vm, const char* activityClass) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK || !env)
        return JNI_ERR;
    jclass cls = env->FindClass(activityClass);
    if (jniClearException(env, std::string("finding ") + activityClass) || !cls)
        return JNI_VERSION_1_6;
    registerActivityNatives(env, cls);
    env->DeleteLocalRef(cls);
    return JNI_VERSION_1_6;
}

std::string jniSignature(const std::vector<eng::HostArg>& args, bool answersBool) {
    std::string s = "(";
    for (const eng::HostArg& a : args) {
        if (std::holds_alternative<bool>(a))
            s += 'Z';
        else if (std::holds_alternative<int>(a))
            s += 'I';
        else
            s += "Ljava/lang/String;";
    }
    s += answersBool ? ")Z" : ")V";
    return s;
}

bool jniMethodAnswers(const std::string& method) {
    return method == "isEnglish";
}

std::u16string utf8ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* end = p + text.size();
    auto cont = [&](const unsigned char* q) { return q < end && (*q & 0xC0) == 0x80; };
    while (p < end) {
        unsigned char c = *p;
        char32_t cp = 0xFFFD;
        int len = 1;
        if (c < 0x80) {
            cp = c;
        } else if (c >= 0xC2 && c < 0xE0 && cont(p + 1)) {
            cp = char32_t(c & 0x1F) << 6 | (p[1] & 0x3F);
            len = 2;
        } else if (c >= 0xE0 && c < 0xF0 && cont(p + 1) && cont(p + 2)) {
            cp = char32_t(c & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
            len = 3;
            if (cp < 0x800 || (cp >= 0xD800 && cp < 0xE000)) cp = 0xFFFD;  // overlong, surrogate
        } else if (c >= 0xF0 && c < 0xF5 && cont(p + 1) && cont(p + 2) && cont(p + 3)) {
            cp = char32_t(c & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
                 char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
            len = 4;
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        p += len;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += char(cp);
        } else if (cp < 0x800) {
            out += char(0xC0 | (cp >> 6));
            out += char(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += char(0xE0 | (cp >> 12));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        } else {
            out += char(0xF0 | (cp >> 18));
            out += char(0x80 | ((cp >> 12) & 0x3F));
            out += char(0x80 | ((cp >> 6) & 0x3F));
            out += char(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

JNIEnv* jniEnv(JavaVM* vm) {
    ThreadAttachment& t = tAttachment;
    if (t.env && t.vm == vm) return t.env;
    JNIEnv* env = nullptr;
    jint r = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (r == JNI_EDETACHED) {
        if (vm->AttachCurrentThread(EnvOut{&env}, nullptr) != JNI_OK) {
            eng::logLine("jni: this thread could not be attached to the VM");
            return nullptr;
        }
        t.attachedHere = true;
    } else if (r != JNI_OK) {
        eng::logLine("jni: the VM gives no environment for JNI 1.6");
        return nullptr;
    }
    t.vm = vm;
    t.env = env;
    return env;
}

bool jniClearException(JNIEnv* env, const std::string& where) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string what = "an exception";
    if (jclass cls = env->GetObjectClass(thrown)) {
        jmethodID toString = env->GetMethodID(cls, "toString", "()Ljava/lang/String;");
        if (toString) {
            auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            if (env->ExceptionCheck())
                env->ExceptionClear();  // describing it failed too; keep the plain words
            else if (text)
                what = javaString(env, text);
            env->DeleteLocalRef(text);
        } else {
            env->ExceptionClear();
        }
        env->DeleteLocalRef(cls);
    }
    env->DeleteLocalRef(thrown);
    eng::logLine("jni: " + where + " threw " + what);
    return true;
}

JniHost::JniHost(JavaVM* vm, jobject activity, bool recordCalls)
    : RecordHost("en"), vm_(vm), recordCalls_(recordCalls) {
    JNIEnv* env = vm ? jniEnv(vm) : nullptr;
    if (!env || !activity) {
        eng::logLine("jni: no VM or no activity; the host activity is not reachable");
        return;
    }
    activity_ = env->NewGlobalRef(activity);
    jclass cls = env->GetObjectClass(activity);
    class_ = static_cast<jclass>(env->NewGlobalRef(cls));
    env->DeleteLocalRef(cls);
    std::lock_guard<std::mutex> lock(receiverLock());
    ++gReceivers;
}

JniHost::~JniHost() {
    if (!activity_) return;
    {
        std::lock_guard<std::mutex> lock(receiverLock());
        --gReceivers;
    }
    // The natives stay registered: Java may still call them (a late ad callback, the
    // insets listener); with no host they drop the message or keep the insets.
    if (JNIEnv* env = jniEnv(vm_)) {
        env->DeleteGlobalRef(class_);
        env->DeleteGlobalRef(activity_);
    }
}

void JniHost::endAd(const std::string& why) {
    eng::logLine("jni: " + pendingAd_->method + " " + why + "; the ad ends as " +
                 pendingAd_->unanswered);
    eng::engine().android().sendMessage(kBridgeObject, pendingAd_->unanswered);
    pendingAd_.reset();
}

void JniHost::watchAd() {
    if (!pendingAd_) return;
    int64_t answers;
    {
        std::lock_guard<std::mutex> lock(receiverLock());
        answers = gAdAnswers;
    }
    if (answers != pendingAd_->answersBefore) {
        pendingAd_.reset();
        return;
    }
    // Frames of the held game count too: its real length, fixed headless.
    pendingAd_->waited += double(eng::engine().frameSeconds());
    if (pendingAd_->waited >= kAdAnswerSeconds)
        endAd("had no answer in " + std::to_string(int(kAdAnswerSeconds)) + " s");
}

void JniHost::update() {
    watchAd();
    Insets got;
    {
        std::lock_guard<std::mutex> lock(receiverLock());
        got = gInsets;
        gInsets.fresh = false;
    }
    if (got.fresh) eng::engine().setSafeArea({got.top, got.right, got.bottom, got.left});
}

jmethodID JniHost::method(JNIEnv* env, const std::string& name, const std::string& signature) {
    std::string key = name + signature;
    auto it = methods_.find(key);
    if (it != methods_.end()) return it->second;
    jmethodID id = env->GetMethodID(class_, name.c_str(), signature.c_str());
    if (!id) {
        // NoSuchMethodError: the Java side and the game disagree. Said once; every later
        // call of it is skipped quietly.
        env->ExceptionClear();
        eng::logLine("jni: error: the host activity has no method " + name + signature +
                     "; calls of it are skipped");
    }
    methods_.emplace(key, id);
    return id;
}

bool JniHost::call(const std::string& method, const std::vector<eng::HostArg>& args) {
    if (const FullScreenAd* ad = fullScreenAd(method)) {
        std::lock_guard<std::mutex> lock(receiverLock());
        pendingAd_ = PendingAd{ad->method, ad->unanswered, gAdAnswers, 0};
    }
    bool failed = false;
    bool answer = callActivity(method, args, failed);
    // An ad the activity could not even start would hold the game forever: it ends now.
    if (failed && pendingAd_ && pendingAd_->method == method) endAd("could not be shown");
    return answer;
}

bool JniHost::callActivity(const std::string& method, const std::vector<eng::HostArg>& args,
                           bool& failed) {
    failed = true;
    if (recordCalls_) RecordHost::call(method, args);
    if (!activity_) return false;
    JNIEnv* env = jniEnv(vm_);
    if (!env) return false;
    bool answers = jniMethodAnswers(method);
    std::string signature = jniSignature(args, answers);
    jmethodID id = this->method(env, method, signature);
    if (!id) return false;
    // A game loop never returns to Java, so nothing would free the call's local
    // references: the frame does.
    if (env->PushLocalFrame(kLocalFrame) != 0) {
        jniClearException(env, "PushLocalFrame for " + method);
        return false;
    }
    std::vector<jvalue> values(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        if (auto* b = std::get_if<bool>(&args[i]))
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        else if (auto* n = std::get_if<int>(&args[i]))
            values[i].i = *n;
        else
            values[i].l = newJavaString(env, std::get<std::string>(args[i]));
    }
    bool answer = false;
    if (jniClearException(env, "making the arguments of " + method)) {
        env->PopLocalFrame(nullptr);
        return false;
    }
    if (answers)
        answer = env->CallBooleanMethodA(activity_, id, values.data()) == JNI_TRUE;
    else
        env->CallVoidMethodA(activity_, id, values.data());
    if (jniClearException(env, method + signature))
        answer = false;
    else
        failed = false;
    env->PopLocalFrame(nullptr);
    return answer;
}

}  // namespace mf
