// The Java side and the game must agree on every method's name and signature: the game
// derives them from its calls, the compiler from the Java sources (read back with javap).
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include "engine/engine.h"
#include "host/jni/jni_host.h"
#include "host/record_host.h"
#include "platform/native_bridge.h"
#include "tests/headless_test.h"

namespace mf {
namespace {

// name -> descriptors, from `javap -s` of one class in a jar.
std::map<std::string, std::set<std::string>> javaMethods(const std::string& jar,
                                                         const std::string& cls) {
    // The -p flag lists private members as well, and 2>&1 puts javap's own error text into the
    // output, so a failed run can be read in the failure message below.
    std::string cmd = std::string(MF_JAVAP) + " -s -p -cp '" + jar + "' " + cls + " 2>&1";
    std::FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    // If popen fails, p is null and the loop never runs: out stays empty and the check for an
    // empty map reports it.
    for (size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    if (p) pclose(p);
    std::map<std::string, std::set<std::string>> methods;
    // "  public void showTips(java.lang.String);" then "    descriptor: (Ljava/lang/String;)V"
    std::istringstream lines(out);
    std::string name;
    // A method's name waits in name until its descriptor line arrives, then is cleared. A field's
    // line has no parenthesis, so name stays empty and its descriptor is skipped.
    for (std::string l; std::getline(lines, l);) {
        const std::string tag = "descriptor: ";
        if (size_t d = l.find(tag); d != std::string::npos && !name.empty()) {
            // Overloads gather in one set, so a name with two descriptors no longer equals the
            // single signature the test expects.
            methods[name].insert(l.substr(d + tag.size()));
            name.clear();
        } else if (size_t paren = l.find('('); paren != std::string::npos) {
            // The name lies between the last space before the parenthesis and the parenthesis
            // itself, which gives showTips in the example above.
            size_t start = l.rfind(' ', paren);
            name = l.substr(start == std::string::npos ? 0 : start + 1, paren - start - 1);
        }
    }
    EXPECT_FALSE(methods.empty()) << cmd << "\n" << out;
    return methods;
}

class JniSignatureTest : public mf_test::HeadlessTest {};

TEST_F(JniSignatureTest, TheActivitiesDeclareEveryMethodTheGameCalls) {
    auto host = std::make_unique<RecordHost>("en");
    // Taken before the move empties host, to read the recorded calls later.
    RecordHost* record = host.get();
    eng::engine().android().setActivity(std::move(host));
    NativeBridge* b = NativeBridge::Instance();
    b->Init();
    b->timer_InterstitialAd = -1e9;
    b->ShowBanner(true);
    b->ShowRectAd(true);
    b->ShowInterstitialAd();
    b->ShowRewardedVideoAd({}, {}, {});
    b->rateApp();
    b->moveToBackground();
    b->ShowTips("t");
    b->Vibrate(false);
    b->IsEnglish();
    b->postFlurry("normal", "p", "0");  // postTenjin, then postFlurry
    // Keyed by method name, so repeated calls collapse into one entry and the last signature
    // stays.
    std::map<std::string, std::string> called;
    for (const HostCall& c : record->calls())
        called[c.method] = jniSignature(c.args, jniMethodAnswers(c.method));
    eng::engine().android().setActivity(nullptr);
    // Fatal, because a call that was never recorded would otherwise just go uncompared.
    ASSERT_EQ(called.size(), 11u);

    struct Side {
        const char* jar;
        const char* cls;
    };
    for (const Side& side : {Side{MF_ANDROID_JAR, "org.mergefall.game.MergefallActivity"},
                             Side{MF_HOST_JAR, "org.mergefall.game.StandInActivity"}}) {
        SCOPED_TRACE(side.cls);
        auto java = javaMethods(side.jar, side.cls);
        // A method the class lacks yields an empty set from java[name], which fails the
        // comparison.
        for (const auto& [name, signature] : called)
            EXPECT_EQ(java[name], std::set<std::string>{signature}) << name;
        EXPECT_EQ(java[kNativeMessageName], std::set<std::string>{kNativeMessageSignature});
        EXPECT_EQ(java[kNativeSafeAreaName], std::set<std::string>{kNativeSafeAreaSignature});
    }
}

}  // namespace
}  // namespace mf
