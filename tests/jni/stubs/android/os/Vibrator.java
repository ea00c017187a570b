// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles and runs off the device (tests/jni/activity_test.cpp).
package android.os;
public class Vibrator {
    public boolean hasVibrator() { return false; }
    public void vibrate(long ms) {}
    public void vibrate(VibrationEffect effect) {}
}
