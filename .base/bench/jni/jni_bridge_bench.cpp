// One call into the host activity: through JNI into the stand-in activity of a JVM in this
// process, beside the record host. The stand-in writes each call down, as the record host
// does, so both sides do the same bookkeeping.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "host/jni/desktop_jvm.h"
#include "host/record_host.h"

namespace {

mf::JniHost* jniHost(bool checkJni) {
    static std::unique_ptr<mf::JniHost> host = [&] {
        eng::setLogQuiet(true);
        mf::DesktopJvmConfig c = mf::defaultDesktopJvmConfig();
        c.checkJni = checkJni;  // the first call's setting holds for the process
        return mf::makeStandInHost(true, c);
    }();
    return host.get();
}

struct Call {
    const char* method;
    std::vector<eng::HostArg> args;
};
const Call kCalls[] = {
    {"Vibrate", {true}},
    {"showTips", {std::string("No ads, please try again later!")}},
    {"isEnglish", {}},
    {"postTenjin", {std::string("topGold_start"), 1}},
};

void callHost(benchmark::State& state, eng::HostActivity& host) {
    const Call& c = kCalls[state.range(0)];
    state.SetLabel(c.method);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(host.call(c.method, c.args));
        if (++n == 4096) {
            // Neither record may grow without bound over millions of calls.
            state.PauseTiming();
            static_cast<mf::RecordHost&>(host).clearCalls();
            n = 0;
            state.ResumeTiming();
        }
    }
}

void BM_RecordHostCall(benchmark::State& state) {
    mf::RecordHost host("en");
    callHost(state, host);
}
BENCHMARK(BM_RecordHostCall)->DenseRange(0, 3);

void BM_JniHostCall(benchmark::State& state) {
    mf::JniHost* host = jniHost(false);
    if (!host) {
        state.SkipWithError("no JVM");
        return;
    }
    callHost(state, *host);
}
BENCHMARK(BM_JniHostCall)->DenseRange(0, 3);

}  // namespace
