#include "host/jni/desktop_jvm.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

#ifndef MF_JVM_LINKED
#include <dlfcn.h>
#endif

#include "engine/log.h"
#include "host/host_factory.h"

namespace mf {
namespace {

std::mutex gPrintLock;
std::string gPrintLine;  // the VM's unfinished output line
int gWarnings = 0;

void takeLine(std::string line) {
    if (line.find("WARNING") != std::string::npos) ++gWarnings;
    eng::logLine("jvm: " + line);
}

// The VM prints through this instead of to stdout, so its words land in the game's log
// and -Xcheck:jni's warnings can be counted.
jint JNICALL jvmPrint(FILE*, const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return n;
    std::string text(size_t(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(size_t(n));
    std::lock_guard<std::mutex> lock(gPrintLock);
    for (char c : text) {
        if (c == '\n') {
            takeLine(std::move(gPrintLine));
            gPrintLine.clear();
        } else {
            gPrintLine += c;
        }
    }
    return n;
}

using CreateJavaVmFn = jint(JNICALL*)(JavaVM**, void**, void*);

// The plain build opens the JVM only when the jni host is asked for, so the game itself
// runs (and installs) where no Java runtime is. The sanitizer build links it instead:
// the leak check cannot walk the thread-local storage of a JVM opened at run time.
CreateJavaVmFn findCreateJavaVm() {
#ifdef MF_JVM_LINKED
    return &JNI_CreateJavaVM;
#else
    void* lib = dlopen(MF_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    if (!lib) lib = dlopen("libjvm.so", RTLD_NOW | RTLD_GLOBAL);
    if (!lib) {
        const char* why = dlerror();
        eng::logLine(std::string("jni: no Java runtime to start: ") + (why ? why : "libjvm.so"));
        return nullptr;
    }
    void* fn = dlsym(lib, "JNI_CreateJavaVM");
    if (!fn) eng::logLine("jni: the Java runtime has no JNI_CreateJavaVM");
    return reinterpret_cast<CreateJavaVmFn>(fn);
#endif
}

JavaVM* startJvm(const DesktopJvmConfig& config) {
    CreateJavaVmFn create = findCreateJavaVm();
    if (!create) return nullptr;
    std::vector<std::string> texts = {
        "-Djava.class.path=" + config.classPath,
        // The game keeps its own signal handling (the store's flush on SIGTERM).
        "-Xrs",
        // The stand-in needs little: a small heap keeps the game's footprint small.
        "-Xmx64m",
        "-XX:+UseSerialGC",
    };
    if (config.checkJni) texts.push_back("-Xcheck:jni");
    std::vector<JavaVMOption> options;
    for (std::string& t : texts) options.push_back({t.data(), nullptr});
    options.push_back({const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&jvmPrint)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = jint(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint r = create(&vm, reinterpret_cast<void**>(&env), &args);
    if (r != JNI_OK) {
        eng::logLine("jni: the JVM did not start (error " + std::to_string(r) + ")");
        return nullptr;
    }
    // Nothing said on success: a run with the jni host logs what one with the record
    // host does, so the two can be compared line for line.
    return vm;
}

std::unique_ptr<eng::HostActivity> makeJniHostKind(const HostOptions& options) {
    std::unique_ptr<JniHost> host =
        makeStandInHost(isEnglishLanguage(options.language), defaultDesktopJvmConfig());
    return host;
}

const bool registered = registerHostKind("jni", &makeJniHostKind);

}  // namespace

JavaVM* desktopJvm(const DesktopJvmConfig& config) {
    static JavaVM* vm = startJvm(config);
    return vm;
}

int desktopJvmWarnings() {
    std::lock_guard<std::mutex> lock(gPrintLock);
    return gWarnings;
}

DesktopJvmConfig defaultDesktopJvmConfig() {
    DesktopJvmConfig c;
    c.classPath = MF_HOST_JAR;
    return c;
}

std::unique_ptr<JniHost> makeStandInHost(bool english, const DesktopJvmConfig& config) {
    JavaVM* vm = desktopJvm(config);
    if (!vm) return nullptr;
    JNIEnv* env = jniEnv(vm);
    if (!env) return nullptr;
    // This thread started the VM, so the class path's classes are found by name here.
    jclass cls = env->FindClass(kStandInClass);
    if (jniClearException(env, std::string("finding ") + kStandInClass) || !cls) {
        eng::logLine("jni: no stand-in activity in " + config.classPath);
        return nullptr;
    }
    // Once for the VM, as the phone's library does when it loads.
    static const bool natives = registerActivityNatives(env, cls);
    if (!natives) {
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    jmethodID ctor = env->GetMethodID(cls, "<init>", "(Z)V");
    if (jniClearException(env, "the stand-in's constructor") || !ctor) {
        env->DeleteLocalRef(cls);
        return nullptr;
    }
    jobject activity = env->NewObject(cls, ctor, english ? JNI_TRUE : JNI_FALSE);
    env->DeleteLocalRef(cls);
    if (jniClearException(env, "making the stand-in activity") || !activity) return nullptr;
    auto host = std::make_unique<JniHost>(vm, activity, /*recordCalls=*/true);
    env->DeleteLocalRef(activity);
    if (!host->ready()) return nullptr;
    return host;
}

}  // namespace mf

#if defined(__SANITIZE_ADDRESS__)
// The JVM keeps its own allocations to the end of the process; the leak check reports only
// what leaks outside it. Defined here so every program that can start the JVM has it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libjli.so\nleak:libzip.so\nleak:libnio.so\n"
           "leak:libnet.so\nleak:libverify.so\n";
}
#endif
