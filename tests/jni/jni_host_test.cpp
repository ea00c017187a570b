// The jni host against a real JVM started in this process with -Xcheck:jni: every warning
// the VM prints fails the test that caused it.
#include "host/jni/jni_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "engine/engine.h"
#include "host/jni/desktop_jvm.h"
#include "platform/native_bridge.h"
#include "tests/headless_test.h"

namespace mf {
namespace {

// A fresh stand-in activity as the engine's host and a fresh bridge reading it.
class JniHostTest : public mf_test::HeadlessTest {
protected:
    void SetUp() override {
        DesktopJvmConfig config;
        config.classPath = MF_HOST_JAR;
        config.checkJni = true;
        auto host = makeStandInHost(true, config);
        ASSERT_NE(host, nullptr) << "no JVM or no stand-in in " << MF_HOST_JAR;
        // The engine takes ownership in the next statement, so the plain pointer is kept first. It
        // is good only until the engine is given another host or null.
        host_ = host.get();
        eng::engine().android().setActivity(std::move(host));
        eng::destroy(NativeBridge::Instance()->object());
        eng::engine().runFrame();
        bridge_ = NativeBridge::Instance();
        bridge_->Init();
        warningsBefore_ = desktopJvmWarnings();
        takeJavaCalls();
    }
    void TearDown() override {
        EXPECT_EQ(desktopJvmWarnings(), warningsBefore_) << "the JVM warned; see the jvm: lines";
        // Ends the host, after which host_ and everything that goes through it, env() included,
        // must not be used.
        eng::engine().android().setActivity(nullptr);
        eng::engine().setSafeArea(0, 0);
    }

    // Asked for anew each time because a JNIEnv belongs to one thread. It goes through host_, so
    // it needs a living host.
    JNIEnv* env() const { return jniEnv(host_->vm()); }
    // Calls a method of the stand-in from the test; its own exceptions fail the test.
    template <class... A>
    void javaVoid(const char* name, const char* sig, A... args) {
        jclass cls = env()->GetObjectClass(host_->activity());
        jmethodID m = env()->GetMethodID(cls, name, sig);
        ASSERT_NE(m, nullptr) << name << sig;
        env()->CallVoidMethod(host_->activity(), m, args...);
        env()->DeleteLocalRef(cls);
        EXPECT_FALSE(jniClearException(env(), name));
    }
    std::vector<std::string> takeJavaCalls() {
        jclass cls = env()->GetObjectClass(host_->activity());
        jmethodID m = env()->GetMethodID(cls, "takeCalls", "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env()->CallObjectMethod(host_->activity(), m));
        EXPECT_FALSE(jniClearException(env(), "takeCalls"));
        // Read as UTF-16 and converted here, because JNI's own UTF-8 writes a character such as
        // U+1F600 as two three-byte halves. That would not equal the four bytes the tests expect.
        std::u16string u(size_t(env()->GetStringLength(s)), u'\0');
        env()->GetStringRegion(s, 0, jsize(u.size()), reinterpret_cast<jchar*>(u.data()));
        std::string text = utf16ToUtf8(u);
        env()->DeleteLocalRef(s);
        env()->DeleteLocalRef(cls);
        std::vector<std::string> lines;
        // An empty text gives no lines rather than one empty line. For "a\nb" the first pass takes
        // "a" and moves to 2, the second finds no newline, is clamped to the size 3, takes "b" and
        // moves to 4, which ends the loop.
        for (size_t at = 0; !text.empty() && at <= text.size();) {
            size_t nl = std::min(text.find('\n', at), text.size());
            lines.push_back(text.substr(at, nl - at));
            at = nl + 1;
        }
        return lines;
    }
    // Sends threads times each messages. The tests run one frame right after it and expect all of
    // them, so they count on the Java method returning only when its threads have sent theirs.
    void sendFromThreads(const std::string& name, int threads, int each) {
        jstring n = env()->NewStringUTF(name.c_str());
        javaVoid("sendFromThreads", "(Ljava/lang/String;II)V", n, jint(threads), jint(each));
        env()->DeleteLocalRef(n);
    }
    // Arms a single failure: the named method throws the next time it is called and works again
    // after that.
    void throwOnNextCall(const std::string& method) {
        jstring n = env()->NewStringUTF(method.c_str());
        javaVoid("throwOnNextCall", "(Ljava/lang/String;)V", n);
        env()->DeleteLocalRef(n);
    }
    // Counts lines that contain the text, so a line holding it twice counts once.
    static int linesWith(const eng::LogCapture& log, const std::string& text) {
        auto lines = log.lines();
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(text) != std::string::npos;
        }));
    }

    // Owned by the engine, not by the fixture.
    JniHost* host_ = nullptr;
    NativeBridge* bridge_ = nullptr;
    int warningsBefore_ = 0;
};

TEST(JniSignature, FollowsTheArgumentTypes) {
    struct Case {
        std::vector<eng::HostArg> args;
        bool answers;
        const char* signature;
    };
    const Case cases[] = {
        {{}, false, "()V"},
        {{}, true, "()Z"},
        {{true}, false, "(Z)V"},
        {{std::string("e"), 1}, false, "(Ljava/lang/String;I)V"},
        {{std::string("e"), std::string("{}")}, false, "(Ljava/lang/String;Ljava/lang/String;)V"},
    };
    // A bool must give Z and an int I, though C++ converts freely between them. The return type
    // comes from the flag alone: Z for a method that answers, V otherwise.
    for (const Case& c : cases) EXPECT_EQ(jniSignature(c.args, c.answers), c.signature);
    EXPECT_TRUE(jniMethodAnswers("isEnglish"));
    EXPECT_FALSE(jniMethodAnswers("showTips"));
}

TEST(JniText, Utf8AndUtf16ConvertBothWaysAndRepairBadInput) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
        std::string back;  // what the UTF-16 reads as again
    };
    // Bad input becomes U+FFFD, which is EF BF BD in UTF-8, so those rows do not come back as they
    // went in. The number of marks is fixed too: two for the overlong pair and for the two bytes
    // cut short, but one for the three bytes of a surrogate. The row with a NUL gives its length,
    // since the text would otherwise end there.
    const Case cases[] = {
        {"ok", u"ok", "ok"},
        {"合并", u"合并", "合并"},
        {"\xF0\x9F\x98\x80", u"\U0001F600", "\xF0\x9F\x98\x80"},  // a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"\xFF", u"\uFFFD", "\xEF\xBF\xBD"},                        // not UTF-8
        {"\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong
        {"\xE4\xB8", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // cut short
        {"\xED\xA0\x80", u"\uFFFD", "\xEF\xBF\xBD"},                // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.back);
    }
    // Built from a number because a string literal may not name half of a surrogate pair.
    EXPECT_EQ(utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone half
}

TEST_F(JniHostTest, EveryBridgeOperationReachesJavaWithItsArguments) {
    host_->clearCalls();
    bridge_->ShowBanner(true);
    bridge_->ShowBanner(false);
    bridge_->ShowRectAd(true);
    bridge_->ShowInterstitialAd();
    bridge_->ShowRewardedVideoAd({}, {}, {});
    bridge_->rateApp();
    bridge_->ShowTips("合并 ok \xF0\x9F\x98\x80");
    bridge_->Vibrate(true);
    bridge_->IsEnglish();
    // This one operation makes two Java calls, postTenjin and then postFlurry with its last two
    // arguments packed as JSON. Ten operations therefore leave eleven lines.
    bridge_->postFlurry("video", "topGold_start", "1");
    std::vector<std::string> expected = {
        "showBannerAd\ttrue",
        "showBannerAd\tfalse",
        "showRectAd\ttrue",
        "showInterstitialAd",
        "showRewardedVideoAd",
        "ShowRateApp",
        "showTips\t合并 ok \xF0\x9F\x98\x80",
        "Vibrate\ttrue",
        "isEnglish",
        "postTenjin\ttopGold_start\t1",
        "postFlurry\tvideo\t{\"page\":\"topGold_start\",\"type\":\"1\"}",
    };
    EXPECT_EQ(takeJavaCalls(), expected);
    EXPECT_EQ(host_->calls().size(), expected.size()) << "the driver's record keeps them too";
}

// The answer is switched between calls, so one remembered from the first call would fail the
// second check.
TEST_F(JniHostTest, IsEnglishAnswersFromJavaOnEveryCall) {
    EXPECT_TRUE(bridge_->IsEnglish());
    javaVoid("setEnglish", "(Z)V", jboolean(JNI_FALSE));
    EXPECT_FALSE(bridge_->IsEnglish());
    javaVoid("setEnglish", "(Z)V", jboolean(JNI_TRUE));
    EXPECT_TRUE(bridge_->IsEnglish());
}

TEST_F(JniHostTest, EachMessageFromAJavaThreadReachesItsOutcomeOnTheGameThread) {
    const std::thread::id game = std::this_thread::get_id();
    for (const char* name : {"SuccessCallback_RewardAd", "FailCallback_RewardAd",
                             "ErrorCallback_RewardAd", "InterstitialAd_Closed"}) {
        SCOPED_TRACE(name);
        std::string outcome;
        std::thread::id where;
        auto note = [&](const char* what) {
            return [&, what] {
                outcome = what;
                where = std::this_thread::get_id();
            };
        };
        bridge_->ShowRewardedVideoAd(note("SuccessCallback_RewardAd"),
                                     note("FailCallback_RewardAd"), note("ErrorCallback_RewardAd"));
        // An impossible time as a marker: if it equals the engine's time afterwards, the close
        // message must have set it.
        bridge_->timer_InterstitialAd = -50;
        sendFromThreads(name, 1, 1);
        EXPECT_EQ(outcome, "") << "nothing happens on the Java thread";
        eng::engine().runFrame();
        // Closing an interstitial must not run any callback of the video that is still pending; it
        // only moves the timer.
        if (std::string(name) == "InterstitialAd_Closed") {
            EXPECT_EQ(outcome, "");
            EXPECT_EQ(bridge_->timer_InterstitialAd, eng::engine().time().time);
        } else {
            EXPECT_EQ(outcome, name);
            EXPECT_EQ(where, game);
        }
    }
}

TEST_F(JniHostTest, AFloodFromSeveralJavaThreadsLosesNothing) {
    eng::LogCapture log;
    sendFromThreads("InterstitialAd_Closed", 8, 250);
    sendFromThreads("NoSuchMessage", 3, 10);
    sendFromThreads("SuccessCallback_RewardAd", 2, 5);  // no video pending
    eng::engine().runFrame();
    // 8 threads with 250 messages each make 2000. The other 10 are the 2 times 5 video successes,
    // which log the same line because no video was waiting for them.
    EXPECT_EQ(linesWith(log, "纪录插页关闭时间"), 2000 + 10);
    EXPECT_EQ(linesWith(log, "\"NoSuchMessage\" for \"NativeBridge\" has no receiver"), 30);
    bridge_->ShowBanner(true);
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"showBannerAd\ttrue"});
}

TEST_F(JniHostTest, TwentyThousandCallsLeaveNoLocalReference) {
    // The test's thread never returns into Java from a native call, which is what would free its
    // local references. A reference left by each call would therefore pile up to 20000.
    for (int i = 0; i < 20000; ++i) bridge_->ShowTips("tip");
    bridge_->postFlurry("normal", "enter_4", "0");
    // 20000 tips and the two calls that one postFlurry makes.
    EXPECT_EQ(takeJavaCalls().size(), 20002u);
    // TearDown checks that the VM printed no warning about them.
}

TEST_F(JniHostTest, AMissingMethodIsLoggedOnceAndTheGameGoesOn) {
    eng::LogCapture log;
    // The lookup goes by name and signature together, so an int asks for showRectAd(I)V, which
    // does not exist. The second call has another value but the same signature, so it must not log
    // again.
    EXPECT_FALSE(host_->call("showRectAd", {7}));  // the Java side takes a boolean
    EXPECT_FALSE(host_->call("showRectAd", {8}));
    EXPECT_FALSE(host_->call("noSuchMethod", {}));
    EXPECT_EQ(linesWith(log, "jni: error: the host activity has no method showRectAd(I)V"), 1);
    EXPECT_EQ(linesWith(log, "no method noSuchMethod()V"), 1);
    // A failed lookup leaves a Java exception pending, and this call would suffer from it if the
    // host had not cleared it.
    bridge_->ShowBanner(true);
    EXPECT_EQ(takeJavaCalls(), std::vector<std::string>{"showBannerAd\ttrue"});
}

TEST_F(JniHostTest, AJavaExceptionInAHostMethodIsLoggedAndTheGameGoesOn) {
    struct Case {
        const char* method;
        std::function<bool(NativeBridge&)> run;  // the host's answer
    };
    // Wraps an operation without a result so that it reports false, which lets all the cases share
    // one check. Only isEnglish passes on a real answer from the host.
    auto answerless = [](void (*op)(NativeBridge&)) {
        return [op](NativeBridge& b) {
            op(b);
            return false;
        };
    };
    const Case cases[] = {
        {"showBannerAd", answerless([](NativeBridge& b) { b.ShowBanner(true); })},
        {"showTips", answerless([](NativeBridge& b) { b.ShowTips("x"); })},
        {"postTenjin", answerless([](NativeBridge& b) { b.postTenjin("e", 1); })},
        {"isEnglish", [](NativeBridge& b) { return b.IsEnglish(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        eng::LogCapture log;
        throwOnNextCall(c.method);
        EXPECT_FALSE(c.run(*bridge_)) << "a method that threw answers false";
        EXPECT_EQ(linesWith(log, std::string("jni: ") + c.method), 1);
        EXPECT_EQ(linesWith(log, "threw java.lang.IllegalStateException: stand-in asked to fail"),
                  1);
        c.run(*bridge_);  // the next call works
        // Two calls were made but one is recorded: the call that threw leaves no entry. Taking the
        // list also empties it for the next case.
        EXPECT_EQ(takeJavaCalls().size(), 1u);
    }
}

TEST_F(JniHostTest, AThreadJavaDoesNotKnowIsAttachedOnItsFirstCallAndDetachedAtItsEnd) {
    JavaVM* vm = host_->vm();
    auto javaThreads = [this] {
        jclass thread = env()->FindClass("java/lang/Thread");
        jmethodID count = env()->GetStaticMethodID(thread, "activeCount", "()I");
        jint n = env()->CallStaticIntMethod(thread, count);
        env()->DeleteLocalRef(thread);
        EXPECT_FALSE(jniClearException(env(), "activeCount"));
        return n;
    };
    // Thread.activeCount includes native threads while they are attached, so one left attached
    // would raise this number for good.
    const jint threadsBefore = javaThreads();
    for (int round = 0; round < 2; ++round) {
        bool attached = false, again = false;
        std::thread([&] {
            JNIEnv* probe = nullptr;
            // The thread starts unknown to the VM; the host call below is what attaches it.
            EXPECT_EQ(vm->GetEnv(reinterpret_cast<void**>(&probe), JNI_VERSION_1_6), JNI_EDETACHED);
            host_->call("Vibrate", {false});
            attached = vm->GetEnv(reinterpret_cast<void**>(&probe), JNI_VERSION_1_6) == JNI_OK;
            again = jniEnv(vm) == probe;  // once per thread, not per call
        }).join();
        // Checked after the join, when the thread has ended and the flags it wrote can be read
        // without a race.
        EXPECT_TRUE(attached);
        EXPECT_TRUE(again);
    }
    EXPECT_EQ(javaThreads(), threadsBefore) << "each thread was detached as it ended";
    EXPECT_EQ(takeJavaCalls(), (std::vector<std::string>{"Vibrate\tfalse", "Vibrate\tfalse"}));
}

TEST_F(JniHostTest, SafeAreaInsetsFromAJavaThreadReachTheEngineInTheNextFrame) {
    // The order here is top, right, bottom, left. All four values differ, so two edges that were
    // swapped would show.
    javaVoid("reportSafeArea", "(IIII)V", jint(88), jint(12), jint(34), jint(20));
    EXPECT_EQ(eng::engine().safeAreaTop(), 0);
    eng::engine().runFrame();
    const eng::Engine::SafeArea& safe = eng::engine().safeArea();
    EXPECT_EQ(safe.top, 88);
    EXPECT_EQ(safe.right, 12);
    EXPECT_EQ(safe.bottom, 34);
    EXPECT_EQ(safe.left, 20);
}

// The natives belong to the class for the life of the VM: a host that ends leaves them to
// a late callback (dropped, said so) and to the next host (delivered).
TEST_F(JniHostTest, NativesOutliveTheHostForLateCallbacksAndTheNextHost) {
    eng::LogCapture log;
    JNIEnv* e = env();  // the thread's, valid after the host is gone
    // Must be taken while the host still lives, since host_ cannot be asked for its activity after
    // the next step.
    jobject stand = e->NewGlobalRef(host_->activity());  // outlives its host
    jclass cls = e->GetObjectClass(stand);
    eng::engine().android().setActivity(nullptr);
    jstring closed = e->NewStringUTF("InterstitialAd_Closed");
    e->CallVoidMethod(stand, e->GetMethodID(cls, "sendFromThreads", "(Ljava/lang/String;II)V"),
                      closed, jint(1), jint(1));
    EXPECT_FALSE(jniClearException(e, "sendFromThreads"));
    e->CallVoidMethod(stand, e->GetMethodID(cls, "reportSafeArea", "(IIII)V"), jint(50), jint(0),
                      jint(40), jint(0));
    EXPECT_FALSE(jniClearException(e, "reportSafeArea"));
    for (jobject o : {jobject(closed), jobject(cls)}) e->DeleteLocalRef(o);
    e->DeleteGlobalRef(stand);
    EXPECT_EQ(linesWith(log, "\"InterstitialAd_Closed\" arrived with no game to take it"), 1);
    SetUp();  // a second host on a new stand-in: the natives still reach the game
    eng::engine().runFrame();
    EXPECT_EQ(eng::engine().safeAreaTop(), 50) << "insets sent between the hosts are kept";
    bridge_->timer_InterstitialAd = -50;
    sendFromThreads("InterstitialAd_Closed", 1, 1);
    eng::engine().runFrame();
    EXPECT_EQ(bridge_->timer_InterstitialAd, eng::engine().time().time);
}

// What became of the latest full-screen ad, as the bridge saw it.
struct AdOutcome {
    std::string video;  // the video callback that ran
    bool up = false;    // fullScreenAdUp
};

// Adds to the host fixture one way to show each kind of ad and one snapshot of how it ended.
// outcome_ is not cleared between ads: it keeps the last callback's name until another callback
// runs.
class JniAdTest : public JniHostTest {
protected:
    void showVideo() {
        bridge_->ShowRewardedVideoAd([this] { outcome_ = "success"; },
                                     [this] { outcome_ = "fail"; }, [this] { outcome_ = "error"; });
    }
    void showInterstitial() {
        // Puts the last close far in the past, so that a recent one cannot keep the ad from being
        // shown.
        bridge_->timer_InterstitialAd = -1e9;
        bridge_->ShowInterstitialAd();
    }
    AdOutcome seen() const { return {outcome_, bridge_->fullScreenAdUp}; }
    std::string outcome_;
};

TEST_F(JniAdTest, AnAdWhoseShowThrowsEndsAtOnce) {
    eng::LogCapture log;
    throwOnNextCall("showRewardedVideoAd");
    showVideo();
    eng::engine().runFrame();
    EXPECT_EQ(seen().video, "error");
    EXPECT_FALSE(seen().up);
    EXPECT_EQ(linesWith(log,
                        "showRewardedVideoAd could not be shown; the ad ends as "
                        "ErrorCallback_RewardAd"),
              1);
    throwOnNextCall("showInterstitialAd");
    showInterstitial();
    // The ad counts as up even though its show threw; the failure is turned into a close in the
    // next frame, not inside the call.
    EXPECT_TRUE(seen().up);
    eng::engine().runFrame();
    EXPECT_FALSE(seen().up) << "closed, so the next background pauses the match again";
}

TEST_F(JniAdTest, AnAdOnAnActivityWithoutTheMethodEndsAtOnce) {
    // Any Java object will do as an activity that lacks every method.
    jstring notAnActivity = env()->NewStringUTF("no methods here");
    // The local reference is deleted right after this, so the host has to hold the object by a
    // reference of its own.
    auto bare = std::make_unique<JniHost>(host_->vm(), notAnActivity, /*recordCalls=*/false);
    env()->DeleteLocalRef(notAnActivity);
    // Giving the engine the new host ends the old one, so host_ must move to the new one or env()
    // would go through a dead object.
    host_ = bare.get();
    eng::engine().android().setActivity(std::move(bare));
    showVideo();
    showInterstitial();
    EXPECT_TRUE(seen().up);
    eng::engine().runFrame();
    EXPECT_EQ(seen().video, "error");
    EXPECT_FALSE(seen().up);
}

TEST_F(JniAdTest, AnAdWithNoAnswerEndsAfterTheTimeLimitAndAnAnswerInTimeIsKept) {
    // The limit in frames, at 60 frames a second. The log line below gives it as 60 s, which makes
    // 3600 frames: still waiting after 3598, over after 3600.
    const int limit = int(JniHost::kAdAnswerSeconds * 60);
    showVideo();
    run(limit - 2);
    EXPECT_EQ(seen().video, "");
    EXPECT_TRUE(seen().up) << "the video may still answer";
    run(2);
    EXPECT_EQ(seen().video, "error");

    // outcome_ still says "error" from the first video, so "success" can only come from the answer
    // sent here. The frames after it go well past the limit, where a wait not cancelled would turn
    // it into an error again.
    showVideo();
    run(limit / 2);
    sendFromThreads("SuccessCallback_RewardAd", 1, 1);
    run(limit);
    EXPECT_EQ(seen().video, "success") << "the answer ends the wait: no error after it";

    eng::LogCapture log;
    showInterstitial();
    run(limit + 1);
    EXPECT_FALSE(seen().up);
    EXPECT_EQ(linesWith(log, "showInterstitialAd had no answer in 60 s"), 1);
}

TEST(JniHostGame, TheGamePlaysAMatchWithTheStandInActivity) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart, and the directory is removed first in
    // case an earlier process with that id left one.
    fs::path dir = fs::temp_directory_path() / ("mf-jni-game-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string log = (dir / "log.txt").string();
    // Runs the real program as a process of its own, with its own JVM, and judges it by its exit
    // status and its log.
    std::string cmd = std::string(MF_BINARY) + " --headless --host jni --autoplay --check" +
                      " --frames 4000 --quiet --data-dir " + dir.string() + " --log " + log;
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::FILE* f = std::fopen(log.c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string text;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    // The lines that must be missing mean little without the one that must be there: a log with no
    // video request would show that the host was hardly used.
    EXPECT_EQ(text.find("could not start"), std::string::npos);
    EXPECT_NE(text.find("showVideo"), std::string::npos) << "the bot asked for a video";
    EXPECT_EQ(text.find("jvm: WARNING"), std::string::npos);
    EXPECT_EQ(text.find("jni: error"), std::string::npos);
    EXPECT_EQ(text.find("has no operation"), std::string::npos) << "a misspelt operation";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace mf
