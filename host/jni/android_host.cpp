// The jni host on the phone: SDL's activity (our MergefallActivity) and the VM it runs in.
// Built only into the Android library; desktop_jvm.cpp is its desktop counterpart.
#ifdef __ANDROID__

#include <SDL_system.h>

#include "engine/log.h"
#include "host/host_factory.h"
#include "host/jni/jni_host.h"

namespace mf {
namespace {

std::unique_ptr<eng::HostActivity> makeAndroidHost(const HostOptions&) {
    auto* env = static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
    // A local reference of SDL's: the host keeps a global one of its own.
    auto activity = static_cast<jobject>(SDL_AndroidGetActivity());
    JavaVM* vm = nullptr;
    if (!env || !activity || env->GetJavaVM(&vm) != JNI_OK) {
        eng::logLine("jni: SDL gives no activity; running without the host activity");
        if (env && activity) env->DeleteLocalRef(activity);
        return nullptr;
    }
    auto host = std::make_unique<JniHost>(vm, activity, /*recordCalls=*/false);
    env->DeleteLocalRef(activity);
    if (!host->ready()) return nullptr;
    return host;
}

const bool registered = registerHostKind("jni", &makeAndroidHost);

}  // namespace
}  // namespace mf

// Runs when the activity's System.loadLibrary("main") loads the game, before its onCreate:
// the natives are there before the insets listener or an ad callback can call them, and
// stay for the life of the process.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    return mf::jniOnLoad(vm, mf::kActivityClass);
}

#endif  // __ANDROID__
