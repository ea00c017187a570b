// The desktop side of the jni host: a JVM started inside the game's process, holding the
// stand-in activity from the project's jar.
#pragma once

#include <jni.h>

#include <memory>
#include <string>

#include "host/jni/jni_host.h"

namespace mf {

struct DesktopJvmConfig {
    std::string classPath;  // the jar with the stand-in activity
    bool checkJni = true;   // -Xcheck:jni: the VM checks every JNI call the game makes
};

// The process's JVM, started on first use (a process can hold only one, and never a
// second after it ends). Null, with a log line, when it cannot start; later calls then
// return null at once. The first call's config wins.
JavaVM* desktopJvm(const DesktopJvmConfig& config);
// What the VM has printed that reads as a warning ("WARNING" in a line): -Xcheck:jni's
// complaints. Every line the VM prints also goes to the engine log, prefixed "jvm: ".
int desktopJvmWarnings();

constexpr const char* kStandInClass = "org/mergefall/game/StandInActivity";

// A new stand-in activity answering isEnglish with `english`, as the jni host's
// activity. Null when no VM could be started or the class is missing.
std::unique_ptr<JniHost> makeStandInHost(bool english, const DesktopJvmConfig& config);
// The config the game uses: the jar built with it.
DesktopJvmConfig defaultDesktopJvmConfig();

}  // namespace mf
