// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles and runs off the device (tests/jni/activity_test.cpp).
package android.os;

public class Build {
    public static class VERSION {
        // Not a constant, as on the device: the test picks the level (-Dandroid.sdk=N).
        public static final int SDK_INT = Integer.getInteger("android.sdk", 30);
    }
}
