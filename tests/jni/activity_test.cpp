// The phone's own activity, MergefallActivity, run in a JVM with stand-ins of the Android
// and SDL classes it extends (tests/jni/stubs/): its natives registered as the library's
// JNI_OnLoad registers them, then its life from create to destroy, as the phone drives it.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "host/jni/desktop_jvm.h"
#include "host/jni/jni_host.h"
#include "platform/native_bridge.h"
#include "tests/headless_test.h"

namespace mf {
namespace {

// The tests drive the Java activity by method name and signature through JNI, while the engine and
// the bridge reach the same object through a JniHost. What Java reports shows in the engine after
// the next runFrame, so a frame is run between a Java call and the check of its effect. The engine
// outlives a single test, which is why SetUp replaces the bridge and TearDown puts shared state
// back.
class ActivityTest : public mf_test::HeadlessTest {
protected:
    // The order matters: the natives are registered before an activity is made, and the host is in
    // place before the bridge that talks through it is initialised. A failed ASSERT returns early
    // and leaves the later members null.
    void SetUp() override {
        DesktopJvmConfig config;
        config.classPath = MF_ANDROID_JAR;
        config.checkJni = true;
        vm_ = desktopJvm(config);
        ASSERT_NE(vm_, nullptr);
        env_ = jniEnv(vm_);
        ASSERT_EQ(jniOnLoad(vm_, kActivityClass), JNI_VERSION_1_6);
        jclass cls = env_->FindClass(kActivityClass);
        ASSERT_NE(cls, nullptr);
        jobject made = env_->NewObject(cls, env_->GetMethodID(cls, "<init>", "()V"));
        ASSERT_FALSE(jniClearException(env_, "new MergefallActivity"));
        // The test body and TearDown use the activity long after this local reference is deleted,
        // so a global one holds it until TearDown gives it back.
        activity_ = env_->NewGlobalRef(made);
        env_->DeleteLocalRef(made);
        env_->DeleteLocalRef(cls);
        eng::engine().android().setActivity(
            std::make_unique<JniHost>(vm_, activity_, /*recordCalls=*/false));
        // The bridge is a singleton that an earlier test may have used. Destroying its object and
        // running a frame clears it away, so the next Instance() starts with no pending ad or old
        // timer.
        eng::destroy(NativeBridge::Instance()->object());
        eng::engine().runFrame();
        bridge_ = NativeBridge::Instance();
        bridge_->Init();
        // Taken last, so TearDown counts only warnings printed while the test itself ran, not
        // those of setup or earlier tests.
        warningsBefore_ = desktopJvmWarnings();
    }
    void TearDown() override {
        EXPECT_EQ(desktopJvmWarnings(), warningsBefore_) << "the JVM warned; see the jvm: lines";
        // The host goes before the global reference it was built from. The insets and the audio
        // focus live in the shared engine and would otherwise carry over into the next test.
        eng::engine().android().setActivity(nullptr);
        eng::engine().setSafeArea(0, 0);
        eng::engine().setAudioFocus(true);
        if (activity_) env_->DeleteGlobalRef(activity_);
    }

    // Calls a method of `target` (the activity unless given); its exceptions fail the test.
    template <class... A>
    void call(const char* name, const char* sig, A... args) {
        callOn(activity_, name, sig, args...);
    }
    // The arguments pass through C varargs, so nothing converts them to the signature: each must
    // already have its JNI type, as jboolean for Z. A failed ASSERT leaves only this helper, and
    // the test goes on.
    template <class... A>
    void callOn(jobject target, const char* name, const char* sig, A... args) {
        jclass cls = env_->GetObjectClass(target);
        jmethodID m = env_->GetMethodID(cls, name, sig);
        ASSERT_NE(m, nullptr) << name << sig;
        env_->CallVoidMethod(target, m, args...);
        // DeleteLocalRef is among the few JNI calls allowed while an exception is pending, so the
        // reference can go before the exception is looked at.
        env_->DeleteLocalRef(cls);
        EXPECT_FALSE(jniClearException(env_, name));
    }
    // Returns a local reference that the caller must delete, or null when the method does not
    // exist.
    template <class... A>
    jobject object(jobject target, const char* name, const char* sig, A... args) {
        jclass cls = env_->GetObjectClass(target);
        jmethodID m = env_->GetMethodID(cls, name, sig);
        jobject out = m ? env_->CallObjectMethod(target, m, args...) : nullptr;
        env_->DeleteLocalRef(cls);
        EXPECT_FALSE(jniClearException(env_, name));
        return out;
    }
    // The characters are copied into a std::string before they are released, since the pointer is
    // not valid afterwards.
    std::string text(jobject o) {
        auto s = static_cast<jstring>(object(o, "toString", "()Ljava/lang/String;"));
        const char* utf = env_->GetStringUTFChars(s, nullptr);
        std::string out = utf;
        env_->ReleaseStringUTFChars(s, utf);
        env_->DeleteLocalRef(s);
        return out;
    }
    // What the activity asked of the platform so far (the stand-in Activity's list).
    std::string asked() {
        jclass cls = env_->FindClass("android/app/Activity");
        // The list is read through toString, so one entry comes out as "[moveTaskToBack true]" and
        // several would be separated by commas.
        jobject list =
            env_->GetObjectField(activity_, env_->GetFieldID(cls, "asked", "Ljava/util/List;"));
        std::string out = text(list);
        env_->DeleteLocalRef(list);
        env_->DeleteLocalRef(cls);
        return out;
    }
    // Takes the edges in Android's order: left, top, right, bottom. The caller owns the local
    // reference it gets back.
    jobject newInsets(int left, int top, int right, int bottom) {
        jclass cls = env_->FindClass("android/graphics/Insets");
        jmethodID of = env_->GetStaticMethodID(cls, "of", "(IIII)Landroid/graphics/Insets;");
        jobject out = env_->CallStaticObjectMethod(cls, of, left, top, right, bottom);
        EXPECT_FALSE(jniClearException(env_, "Insets.of"));
        env_->DeleteLocalRef(cls);
        return out;
    }
    // The system lays out SDL's view with these bars and this cutout.
    void applyInsets(jobject bars, jobject cutout) {
        jclass sdl = env_->FindClass("org/libsdl/app/SDLActivity");
        jobject view = env_->CallStaticObjectMethod(
            sdl, env_->GetStaticMethodID(sdl, "getContentView", "()Landroid/view/View;"));
        EXPECT_FALSE(jniClearException(env_, "getContentView"));
        ASSERT_NE(view, nullptr) << "SDL's view exists once the activity is created";
        jclass wi = env_->FindClass("android/view/WindowInsets");
        jobject insets = env_->NewObject(
            wi,
            env_->GetMethodID(wi, "<init>",
                              "(Landroid/graphics/Insets;Landroid/graphics/Insets;)V"),
            bars, cutout);
        EXPECT_FALSE(jniClearException(env_, "new WindowInsets"));
        jobject back = object(view, "dispatchApplyWindowInsets",
                              "(Landroid/view/WindowInsets;)Landroid/view/WindowInsets;", insets);
        // The dispatch returns a reference of its own, which must be deleted too even though the
        // test has no use for it.
        for (jobject o : {back, insets, view}) env_->DeleteLocalRef(o);
        env_->DeleteLocalRef(wi);
        env_->DeleteLocalRef(sdl);
    }
    // The system moves the audio focus; false when the activity holds no request.
    bool moveAudioFocus(int change) {
        jstring name = env_->NewStringUTF("audio");
        jobject audio =
            object(activity_, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;", name);
        jclass cls = env_->GetObjectClass(audio);
        bool held =
            env_->CallBooleanMethod(audio, env_->GetMethodID(cls, "changeFocus", "(I)Z"), change);
        EXPECT_FALSE(jniClearException(env_, "changeFocus"));
        // The casts give the list one element type; jstring, jobject and jclass are different
        // pointer types and would not deduce together.
        for (jobject o : {jobject(name), audio, jobject(cls)}) env_->DeleteLocalRef(o);
        return held;
    }
    int systemUi() {
        jobject window = object(activity_, "getWindow", "()Landroid/view/Window;");
        jobject decor = object(window, "getDecorView", "()Landroid/view/View;");
        jclass cls = env_->GetObjectClass(decor);
        int flags =
            env_->CallIntMethod(decor, env_->GetMethodID(cls, "getSystemUiVisibility", "()I"));
        EXPECT_FALSE(jniClearException(env_, "getSystemUiVisibility"));
        for (jobject o : {window, decor, jobject(cls)}) env_->DeleteLocalRef(o);
        return flags;
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
    jobject activity_ = nullptr;
    NativeBridge* bridge_ = nullptr;
    int warningsBefore_ = 0;
};

// The three bits make 0x1006. The tests mask with this value and compare with the whole of it, so
// each bit must be set while other flags are ignored.
constexpr int kImmersive = 0x1000 | 0x4 | 0x2;  // immersive sticky, fullscreen, no navigation
constexpr int kFocusGain = 1, kFocusLossTransient = -2;

TEST_F(ActivityTest, LivesThroughCreateInsetsPauseResumeAndDestroy) {
    call("onCreate", "(Landroid/os/Bundle;)V", jobject(nullptr));
    EXPECT_EQ(systemUi() & kImmersive, kImmersive);

    // Bars at the top and bottom, a cutout at the top left corner: each edge takes the more.
    jobject bars = newInsets(0, 96, 0, 144), cutout = newInsets(40, 120, 0, 0);
    applyInsets(bars, cutout);
    env_->DeleteLocalRef(bars);
    env_->DeleteLocalRef(cutout);
    // The insets reach the engine in this frame. Top is the larger of 96 and 120, bottom of 144
    // and 0, left of 0 and 40, and right is 0 in both.
    eng::engine().runFrame();
    const eng::Engine::SafeArea& safe = eng::engine().safeArea();
    EXPECT_EQ(safe.top, 120);
    EXPECT_EQ(safe.right, 0);
    EXPECT_EQ(safe.bottom, 144);
    EXPECT_EQ(safe.left, 40);

    call("onResume", "()V");
    eng::engine().runFrame();
    EXPECT_TRUE(eng::engine().audioFocus());
    ASSERT_TRUE(moveAudioFocus(kFocusLossTransient)) << "onResume asked for the audio focus";
    eng::engine().runFrame();
    EXPECT_FALSE(eng::engine().audioFocus()) << "a call took it: the sound pauses";
    moveAudioFocus(kFocusGain);
    eng::engine().runFrame();
    EXPECT_TRUE(eng::engine().audioFocus());

    // Pausing and losing the window focus, then getting both back, must end with the immersive
    // flags still or again in place.
    call("onPause", "()V");
    call("onWindowFocusChanged", "(Z)V", jboolean(JNI_FALSE));
    call("onResume", "()V");
    call("onWindowFocusChanged", "(Z)V", jboolean(JNI_TRUE));
    EXPECT_EQ(systemUi() & kImmersive, kImmersive);

    call("onDestroy", "()V");
    EXPECT_FALSE(moveAudioFocus(kFocusLossTransient)) << "the request ends with the activity";
    // A callback after the game is gone reaches the natives still, and is dropped.
    eng::engine().android().setActivity(nullptr);
    // The capture has to exist before the late message is sent, or the line about dropping it
    // would not be collected.
    eng::LogCapture log;
    jstring late = env_->NewStringUTF("InterstitialAd_Closed");
    call("send", "(Ljava/lang/String;)V", late);
    env_->DeleteLocalRef(late);
    bool dropped = false;
    for (const std::string& l : log.lines())
        dropped = dropped || l.find("arrived with no game to take it") != std::string::npos;
    EXPECT_TRUE(dropped);
}

TEST_F(ActivityTest, EveryAdEndsWithTheDefaultNetworkAndWithOneThatThrows) {
    call("onCreate", "(Landroid/os/Bundle;)V", jobject(nullptr));
    for (bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "a network that throws" : "no network");
        if (failing) {
            jclass cls = env_->FindClass("org/mergefall/game/FailingAds");
            jobject ads = env_->NewObject(cls, env_->GetMethodID(cls, "<init>", "()V"));
            ASSERT_FALSE(jniClearException(env_, "new FailingAds"));
            // The second pass installs a network whose calls throw, on the same activity and
            // bridge. Both passes must end alike, so the bridge has to be ready for a new ad after
            // the first.
            call("setAdNetwork", "(Lorg/mergefall/game/MergefallActivity$AdNetwork;)V", ads);
            env_->DeleteLocalRef(ads);
            env_->DeleteLocalRef(cls);
        }
        std::string outcome;
        bridge_->ShowRewardedVideoAd([&] { outcome = "success"; }, [&] { outcome = "fail"; },
                                     [&] { outcome = "error"; });
        eng::engine().runFrame();
        EXPECT_EQ(outcome, "error");
        // A close sets this timer to the current time, as the first pass does. A value far in the
        // past keeps that recent close from holding back the ad of the second pass.
        bridge_->timer_InterstitialAd = -1e9;
        bridge_->ShowInterstitialAd();
        EXPECT_TRUE(bridge_->fullScreenAdUp);
        eng::engine().runFrame();
        EXPECT_FALSE(bridge_->fullScreenAdUp) << "closed: the next background pauses again";
        bridge_->ShowBanner(true);  // a failing banner ends nothing and breaks nothing
    }
}

TEST_F(ActivityTest, BackAtTheMenuMovesTheTaskToTheBack) {
    call("onCreate", "(Landroid/os/Bundle;)V", jobject(nullptr));
    bridge_->moveToBackground();
    // The whole list is compared, so creating the activity must not have asked the platform for
    // anything that the list records.
    EXPECT_EQ(asked(), "[moveTaskToBack true]");
}

}  // namespace
}  // namespace mf
