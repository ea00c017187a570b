// Host kind "jni": the real host activity, a Java object reached through JNI. The game's
// calls become calls of the activity's methods by name, with the JNI signature derived
// from the arguments; the activity's messages come back through a native method that any
// Java thread may call, and are delivered on the game thread in the next frame.
//
// The same code runs on the phone (the VM and activity come from SDL) and on the desktop
// (a JVM the game starts itself, with the stand-in activity from the project's jar).
#pragma once

#include <jni.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/android.h"
#include "host/record_host.h"

namespace mf {

// The one place where a call's JNI signature is made: a truth value is Z, a number I, a
// text java.lang.String; the result is Z for the methods that answer, else V.
std::string jniSignature(const std::vector<eng::HostArg>& args, bool answersBool);
// The activity's methods that return a boolean.
bool jniMethodAnswers(const std::string& method);

// Java strings are UTF-16; the game's are UTF-8. Invalid UTF-8 becomes U+FFFD, an
// unpaired surrogate likewise, so neither side ever sees a malformed string.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

// This thread's JNI environment; a thread the VM does not know is attached on first use
// and detached when it ends. Null when the VM refuses.
JNIEnv* jniEnv(JavaVM* vm);

// The native method the activity sends its messages through:
//   static native void nativeMessage(String name, String text);
// It always addresses the bridge's object: the activity names the message, never where it
// goes, and only the bridge's registered messages are delivered.
constexpr const char* kNativeMessageName = "nativeMessage";
constexpr const char* kNativeMessageSignature = "(Ljava/lang/String;Ljava/lang/String;)V";
// And, where the activity can tell (a phone's notch and system bars), the insets of the
// game's surface in pixels, top, right, bottom, left:
//   static native void nativeSafeArea(int top, int right, int bottom, int left);
constexpr const char* kNativeSafeAreaName = "nativeSafeArea";
constexpr const char* kNativeSafeAreaSignature = "(IIII)V";

// Registers the two native methods on the activity's class, once, before any Java code can
// call them: on the phone when the library loads (JNI_OnLoad), on the desktop when the
// stand-in's class is found. They stay registered for the life of the VM (a host that ends
// leaves them be: a late callback, or the next host, still reaches the game). A missing
// nativeMessage is logged; nativeSafeArea is optional. False when nativeMessage failed.
bool registerActivityNatives(JNIEnv* env, jclass activityClass);
// The phone's activity class, as its VM names it.
constexpr const char* kActivityClass = "org/mergefall/game/MergefallActivity";
// What the library's JNI_OnLoad does: finds `activityClass` with the loading thread's class
// loader and registers its natives. Without it (or without nativeMessage) the game still
// plays, and has said why. The JNI version the library needs, or JNI_ERR without one.
jint jniOnLoad(JavaVM* vm, const char* activityClass);

class JniHost : public RecordHost {
public:
    // `activity` may be a local reference; the host keeps global references to it and to
    // its class (taken from the object: looking the class up by name fails on threads
    // Java did not start). The class's natives are registered already
    // (registerActivityNatives). `recordCalls` also keeps every call as the record host does,
    // for the driver's dump and the bot; off on the phone.
    JniHost(JavaVM* vm, jobject activity, bool recordCalls);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Game thread only. A method the activity lacks, or a Java exception inside it, is
    // logged and reads as false; the game goes on. A full-screen ad (showRewardedVideoAd,
    // showInterstitialAd) always ends: one that fails so, or has no answer from the
    // activity within kAdAnswerSeconds, is answered here as the error (video) or the
    // close (interstitial).
    bool call(const std::string& method, const std::vector<eng::HostArg>& args) override;
    // Applies safe-area insets the activity reported since the last frame.
    void update() override;
    const char* kind() const override { return "jni"; }

    // False when the activity could not be held.
    bool ready() const { return activity_ != nullptr; }
    JavaVM* vm() const { return vm_; }
    jobject activity() const { return activity_; }

    static constexpr double kAdAnswerSeconds = 60;

private:
    struct PendingAd {
        std::string method, unanswered;
        int64_t answersBefore = 0;  // the activity's ad answers when it was asked
        double waited = 0;          // seconds of frames since
    };
    bool callActivity(const std::string& method, const std::vector<eng::HostArg>& args,
                      bool& failed);
    void watchAd();
    void endAd(const std::string& why);
    jmethodID method(JNIEnv* env, const std::string& name, const std::string& signature);

    JavaVM* vm_;
    jobject activity_ = nullptr;  // global reference
    jclass class_ = nullptr;      // global reference
    bool recordCalls_;
    // Method ids stay valid while the class is held; a missing method is kept as null so
    // it is logged once, not on every call.
    std::map<std::string, jmethodID> methods_;
    std::optional<PendingAd> pendingAd_;
};

// Logs and clears a pending Java exception; true when there was one. `where` names the
// call for the log.
bool jniClearException(JNIEnv* env, const std::string& where);

}  // namespace mf
