# Stands in for the NDK's toolchain file in the Android build check: clang with LLVM's
# libc++ (the NDK's C++ library), the compiler's __ANDROID__, Android's own jni.h and
# log.h, and a shared library link that leaves nothing undefined, as the NDK links.
# MF_NDK_STANDIN_LIBS names the folder with the stand-in of libandroid.so.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(mf_android "-D__ANDROID__ -D__ANDROID_API__=21 -isystem /usr/include/android/nativehelper -isystem /usr/include/android")
set(CMAKE_C_FLAGS_INIT "${mf_android}")
set(CMAKE_CXX_FLAGS_INIT "${mf_android} -stdlib=libc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT
    "-stdlib=libc++ -Wl,--no-undefined -L${MF_NDK_STANDIN_LIBS} -L/usr/lib/x86_64-linux-gnu/android")
