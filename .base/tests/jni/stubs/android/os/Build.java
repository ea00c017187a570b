// A stand-in of the Android class of this name with only what the game's activity uses,
// so the activity compiles off the device. Nothing here runs.
package android.os;
public class Build {
    public static class VERSION {
        public static final int SDK_INT = 0;
    }
}
