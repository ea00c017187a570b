// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles and runs off the device (tests/jni/activity_test.cpp).
package android.os;
public class VibrationEffect {
    public static final int DEFAULT_AMPLITUDE = -1;
    public static VibrationEffect createOneShot(long ms, int amplitude) { return new VibrationEffect(); }
}
